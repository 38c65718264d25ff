// The symbol parser over the simulated library: projects with group folders,
// several PLCs, data types (nested, arrays of them, an instance unlike its
// definition), anonymous structures, comments, negative array bounds, and
// the selection of one PLC.
#include <gtest/gtest.h>
#include <iostream>

#include "ImportFixture.h"
#include "ParserDump.h"
#include "S7PlusTagLoad.h"
#include "SiemensS7PlusFileparser.h"
#include "WinStringConvert.h"

using namespace importtest;
using SiemensS7Plus::SiemensS7PlusFileparser;

namespace {

// A project with a folder holding a PLC and a nested folder with a second PLC, two PLCs whose
// names differ only in case (one at the root, one in a folder), and an empty common folder; PLC_A
// carries the data types, instance blocks and comments the tests check.
const char* kPlant = R"(AGLSIM-PROJECT 1
version 18
cultures 1033 2052 reference 2052
folder "Line A" {
  plc "PLC_A" comment 2052 "甲线" {
    types {
      udt "Motor" comment 2052 "电机" {
        Bool on
        Real speed comment 2052 "转速"
        Struct { Int a
                 USInt b } inner
      }
      udt "Axis" {
        "Motor" drive
        Array[-2..2] of "Motor" spare
        Int id
      }
    }
    db "D" {
      "Motor" m1
      "Motor" m2
      Array[1..3] of "Motor" ms
      Struct { Int a
               Int b } s1
      Struct { Int a
               Int b } s2
      Struct { Int a
               Int c } s3
      Array[-5..5, 0..1] of Real r comment 1033 "grid" comment 2052 "网格"
      DTL t
      String[10] txt
      "Axis" ax
    }
    db "M3" of "Motor"
    db "M4" of "Motor" outdated { Bool on
                                  Int speed
                                  Struct { Int a
                                           USInt b } inner }
    db "M5" of "Motor" outdated { Bool on
                                  LReal speed }
    tags { Bool "Start button" }
  }
  folder "Hall 2" {
    plc "PLC_B" { db "D" { Int x } }
  }
}
plc "Plc_C" { db "D" { Bool y } }
folder "Twins" { plc "PLC_C" { db "D" { Word z } } }
folder "Common data" kind common { }
)";

class Parser : public ::testing::Test {
protected:
    // Each test starts with a reset simulator and a fresh binding, which the parser is given
    // before any project is loaded.
    void SetUp() override
    {
        SIM_Reset();
        agl = LoadSim();
        ASSERT_TRUE(agl->isLoaded());
        parser.setSymbolLoad(agl);
    }
    void TearDown() override { SIM_Reset(); }

    // Writes the project text into the test's temporary folder and loads it through a new
    // S7PlusTagLoad, whose handle address parseSymbols then takes.
    void loadProject(const std::string& text, const std::string& name = "plant.ap18")
    {
        ASSERT_TRUE(WriteText(dir.file(name), text));
        loader = std::make_unique<S7PlusTagLoad>(agl);
        const CString path = dir.wfile(name);
        ASSERT_EQ(loader->loadTiaProject(path.GetString(), false), 0);
    }

    TempDir dir;
    std::shared_ptr<AGL_SymbolLoad> agl;
    std::unique_ptr<S7PlusTagLoad> loader;
    SiemensS7PlusFileparser parser;
};

// Converts a wide name to UTF-8 so it compares with the UTF-8 literals of the cases.
std::string utf8(const CString& text)
{
    std::string out;
    WideToUtf8(text, out);
    return out;
}

// Flattens a type's members to name:type; pairs in member order, or (missing), so a whole member
// list compares as one string.
std::string membersOf(const Tag::DataTypeList& types, const std::string& name)
{
    const Tag::TagDataType* t = types.peekDataType(name);
    if (!t) return "(missing)";
    std::string out;
    for (const Tag::TagSubItem& m : t->members) out += m.name + ":" + m.typeName + ";";
    return out;
}

// Motor's full path: the folder, the PLC, the data type group, then the name.
const std::string kMotor = R"("Line A".PLC_A."PLC data types".Motor)";

TEST_F(Parser, ProjectWithFoldersDataTypesAndAnonymousStructures)
{
    loadProject(kPlant);
    ASSERT_EQ(parser.parseSymbols(loader->handleAddress()), 0);
    EXPECT_EQ(DumpVariables(parser.getTagVariables()),
              "\"Line A\" | \"Line A\" | \"Line A\" | 20\nPlc_C | Plc_C | Plc_C | 20\nTwins | Twins | Twins | 20\n"
              "\"Common data\" | \"Common data\" | \"Common data\" | 20\n");
    const Tag::DataTypeList& types = *parser.getDataTypeList();
    EXPECT_EQ(types.getDataTypeCount(), 64u + 23u);
    // Data types under their full paths, nested ones first; arrays of them.
    EXPECT_EQ(membersOf(types, kMotor), "on:Bool;speed:Real;inner:" + kMotor + ".inner;");
    EXPECT_EQ(membersOf(types, R"("Line A".PLC_A."PLC data types".Axis)"),
              "drive:" + kMotor + ";spare:ARRAY [-2..2] of " + kMotor + ";id:Int;");
    // s2 has the same layout as s1 and reuses s1's type; s3 differs in one member name and gets
    // its own; String[10] is stored as String.
    EXPECT_EQ(membersOf(types, R"("Line A".PLC_A.D)"),
              "m1:" + kMotor + ";m2:" + kMotor + ";ms:ARRAY [1..3] of " + kMotor +
                  R"(;s1:"Line A".PLC_A.D.s1;s2:"Line A".PLC_A.D.s1;s3:"Line A".PLC_A.D.s3;)"
                  R"(r:ARRAY [-5..5,0..1] of Real;t:DTL;txt:String;ax:"Line A".PLC_A."PLC data types".Axis;)");
    // Instances: like the definition, unlike it (stored under the name the
    // member uses), and unlike both (a type of its own).
    EXPECT_EQ(membersOf(types, R"("Line A".PLC_A)"),
              R"(D:"Line A".PLC_A.D;M3:)" + kMotor + R"(;M4:Motor;M5:"Line A".PLC_A.M5;"Start button":Bool;)");
    // M4 differs from its definition only in speed, Int against Real, so it is stored under the
    // plain name Motor, while its nested inner still uses the definition's type.
    EXPECT_EQ(membersOf(types, "Motor"), "on:Bool;speed:Int;inner:" + kMotor + ".inner;");
    // M5 lists only on and speed as LReal, so it matches neither Motor layout.
    EXPECT_EQ(membersOf(types, R"("Line A".PLC_A.M5)"), "on:Bool;speed:LReal;");
    // Signed, multi-dimensional bounds; system structures by their name.
    const Tag::TagDataType* grid = types.peekDataType("ARRAY [-5..5,0..1] of Real");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->type, DT_ARRAY);
    EXPECT_EQ(grid->arrayInfo.name, "Real");
    ASSERT_EQ(grid->arrayInfo.indices.size(), 2u);
    EXPECT_EQ(grid->arrayInfo.indices[0].lo, -5);
    EXPECT_EQ(grid->arrayInfo.indices[1].hi, 1);
    EXPECT_EQ(membersOf(types, "DTL"),
              "YEAR:UInt;MONTH:USInt;DAY:USInt;WEEKDAY:USInt;HOUR:USInt;MINUTE:USInt;SECOND:USInt;NANOSECOND:UDInt;");
    // Comments of the reference culture.
    EXPECT_EQ(types.peekDataType(kMotor)->notes, "电机");
    EXPECT_EQ(grid->notes, "网格");
    EXPECT_EQ(types.peekDataType(kMotor)->members[1].notes, "转速");
    EXPECT_EQ(types.peekDataType(R"("Line A".PLC_A)")->notes, "甲线");
    // Every member names a stored type.
    EXPECT_TRUE(types.checkDataTypeIsExist());
}

TEST_F(Parser, PlcsInFoldersNestedAndCaseTwins)
{
    loadProject(kPlant);
    ASSERT_EQ(parser.parseSymbols(loader->handleAddress()), 0);
    const std::vector<CString> names = parser.getPlcNames();
    // PLCs are listed in the order the tree is walked, and Plc_C and PLC_C stay apart although
    // they differ only in case.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(utf8(names[0]), "PLC_A");
    EXPECT_EQ(utf8(names[1]), "PLC_B");
    EXPECT_EQ(utf8(names[2]), "Plc_C");
    EXPECT_EQ(utf8(names[3]), "PLC_C");
    // Nested means the PLC lies below a folder; index 4, one past the last PLC, answers false.
    EXPECT_TRUE(parser.isNestedPlc(0));
    EXPECT_TRUE(parser.isNestedPlc(1));
    EXPECT_FALSE(parser.isNestedPlc(2));
    EXPECT_TRUE(parser.isNestedPlc(3));
    EXPECT_FALSE(parser.isNestedPlc(4));
}

// One selection: the name and syncName flag passed to selectPlc, its answer, the expected dump,
// the selected name afterwards, and a type whose members show what was kept.
struct SelectCase {
    const char* name;
    bool syncName;
    int answer;
    const char* variable;  // label | link | type of the one variable left
    const char* selected;
    const char* narrowed;  // a type narrowed on the way, and its members
    const char* members;
};

TEST_F(Parser, SelectPlcKeepsTheRightPlc)
{
    // Traced: Plc_C at the root without syncName renames its variable to PLC while the type keeps
    // Plc_C; with syncName the variable keeps the PLC's name. PLC_B narrows Hall 2 to PLC_B; an
    // unknown name answers -1 and leaves Line A's two members.
    const SelectCase cases[] = {
        {"PLC_A", false, 0, "\"Line A\" | \"Line A\" | \"Line A\" | 20\n", "", "\"Line A\"", "PLC_A:\"Line A\".PLC_A;"},
        {"PLC_B", false, 0, "\"Line A\" | \"Line A\" | \"Line A\" | 20\n", "", "\"Line A\".\"Hall 2\"",
         "PLC_B:\"Line A\".\"Hall 2\".PLC_B;"},
        {"Plc_C", false, 0, "PLC | PLC | Plc_C | 20\n", "Plc_C", "Plc_C", "D:Plc_C.D;"},
        {"Plc_C", true, 0, "Plc_C | Plc_C | Plc_C | 20\n", "", "Plc_C", "D:Plc_C.D;"},
        {"PLC_C", false, 0, "Twins | Twins | Twins | 20\n", "", "Twins", "PLC_C:Twins.PLC_C;"},
        {"plc_b", false, 0, "\"Line A\" | \"Line A\" | \"Line A\" | 20\n", "", "\"Line A\"",
         "\"Hall 2\":\"Line A\".\"Hall 2\";"},
        {"PLC_D", false, -1, "", "", "\"Line A\"", "PLC_A:\"Line A\".PLC_A;\"Hall 2\":\"Line A\".\"Hall 2\";"},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first round has no loader yet, so parsing a null handle must fail before the project
        // is loaded; later rounds reparse the same handle so every selection starts from the full
        // tree.
        ASSERT_EQ(parser.parseSymbols(loader ? loader->handleAddress() : nullptr), loader ? 0 : -1);
        if (!loader) {
            loadProject(kPlant);
            ASSERT_EQ(parser.parseSymbols(loader->handleAddress()), 0);
        }
        CString name;
        Utf8ToWide(c.name, name);
        EXPECT_EQ(parser.selectPlc(name, c.syncName), c.answer);
        if (c.answer == 0) EXPECT_EQ(DumpVariables(parser.getTagVariables()), c.variable);
        if (c.answer != 0) EXPECT_EQ(parser.getTagVariables().size(), 4u);  // nothing changed
        EXPECT_EQ(utf8(parser.getSelectedPlcName()), c.selected);
        EXPECT_EQ(membersOf(*parser.getDataTypeList(), c.narrowed), c.members);
    }
}

TEST_F(Parser, SymbolFilesAndUploadsParseToo)
{
    loadProject(kPlant);
    const CString file = dir.wfile("plant.sym");
    // The loaded project is saved as a symbol file and read back by a second loader; parsing it
    // gives the same four PLCs and the same Motor instance type.
    ASSERT_EQ(loader->saveToFile(file.GetString(), nullptr), 0);
    S7PlusTagLoad fromFile(agl);
    ASSERT_EQ(fromFile.loadFromFile(file.GetString()), 0);
    ASSERT_EQ(parser.parseSymbols(fromFile.handleAddress()), 0);
    EXPECT_EQ(parser.getPlcNames().size(), 4u);
    EXPECT_EQ(membersOf(*parser.getDataTypeList(), "Motor"), "on:Bool;speed:Int;inner:" + kMotor + ".inner;");
}

TEST_F(Parser, RootsThatCannotBeParsed)
{
    int none = 0;
    // A handle of 0 and a null pointer both fail the parse.
    EXPECT_EQ(parser.parseSymbols(&none), -1);
    EXPECT_EQ(parser.parseSymbols(nullptr), -1);
    // An empty root: no children.
    loadProject("AGLSIM-PROJECT 1\nversion 18\n");
    // A project with only its header gives a root without children, which also answers -1 and
    // leaves no variables.
    EXPECT_EQ(parser.parseSymbols(loader->handleAddress()), -1);
    EXPECT_TRUE(parser.getTagVariables().empty());
    // A binding that is gone.
    loadProject(kPlant);
    SiemensS7PlusFileparser orphan;
    {
        // The only owner of this binding goes out of scope, so the parser's binding is gone before
        // it is used; both the parse and the type check answer -1.
        auto gone = LoadSim();
        orphan.setSymbolLoad(gone);
    }
    EXPECT_EQ(orphan.parseSymbols(loader->handleAddress()), -1);
    EXPECT_EQ(orphan.checkTypeWithPlc(*loader->handleAddress(), "Int"), -1);
}

}  // namespace
