// Rebuilds the structure that imported variable paths imply: one type
// definition for every struct and array that the paths reveal, and a root
// struct "VEXA_ROOT" whose members are the top-level variables. All operations
// are static and keep no state between calls.
//
// Variable names are paths below the root: member names joined by "." and
// array elements as bracketed signed indices (Motor.Speed, Data[-1],
// Data[1,2].Value). A name that begins with a double quote runs to the next
// double quote ("My.DB".Value), like in tag paths.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "TagDataTypeAndVariable.h"

class ConvertDataType {
public:
    // One entry of a level being grouped. It points at the caller's variables,
    // which outlive the conversion (they are not copied level by level).
    struct stConvertNode {
        const Tag::TagVariable* variable = nullptr;     // the first variable that created the entry
        bool isArray = false;                           // created from a name with a bracket after the key
        std::vector<const Tag::TagVariable*> children;  // variables below the entry
    };

    // Unique string keys iterated in the order in which they were first
    // inserted; look-ups go through a hash index.
    class fifo_map {
    public:
        using value_type = std::pair<const std::string, stConvertNode>;
        using iterator = std::deque<value_type>::iterator;

        fifo_map() = default;
        fifo_map(const fifo_map&) = delete;
        fifo_map& operator=(const fifo_map&) = delete;

        // Leaves a present key's value alone.
        void insert(const std::string& key, const stConvertNode& value);
        stConvertNode* find(const std::string& key);
        bool empty() const { return m_entries.empty(); }
        iterator begin() { return m_entries.begin(); }
        iterator end() { return m_entries.end(); }

    private:
        std::deque<value_type> m_entries;  // first-insertion order
        std::unordered_map<std::string, size_t> m_index;
    };

    // Adds the definitions the variables imply and the root to types; answers
    // the root's name ("VEXA_ROOT", or VEXA_ROOT0, VEXA_ROOT01 ... when taken),
    // or an empty name for a null list. With flag set the root's members are
    // exactly the variables, in order.
    static std::string Convert(std::shared_ptr<Tag::DataTypeList> types, std::vector<Tag::TagVariable>& variables,
                               bool flag);

    // Fills type with one member per key of the level below prefix and adds the
    // nested definitions to types.
    static void convert_variable(std::vector<Tag::TagVariable>& variables, const std::string& prefix,
                                 Tag::TagDataType& type, std::shared_ptr<Tag::DataTypeList> types, fifo_map& level);

    // Turns the element definition in type into the array definition that the
    // variables' indices span; answers the element count, 0 on failure.
    static int32_t convert_arrayType(std::vector<Tag::TagVariable>& variables, const std::string& prefix,
                                     Tag::TagDataType& type);
    static int32_t convert_arrayType(const std::vector<const Tag::TagVariable*>& variables, const std::string& prefix,
                                     Tag::TagDataType& type);

    // The signed indices written in text ([3], Data[-1], [1,2], [1][2]); empty
    // when the text has no index list or a malformed one.
    static std::vector<int32_t> getArrayIndex(const std::string& text);

    // Renames type (base1, base2, ...) until its name is free or names an
    // equal definition.
    static void checkDataTypeRepeat(std::shared_ptr<Tag::DataTypeList> types, Tag::TagDataType& type, int n);
};
