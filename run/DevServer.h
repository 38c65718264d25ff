// Helper services of the driver kit: host variables by name through the
// device's parameter callbacks, rounding, text conversion, and the strict
// text-to-number converters with their table.
#pragma once

#include <cstddef>

#include "DevCtrlIntf.h"

class CDevServer {
public:
    static constexpr int kConvertFailed = static_cast<int>(0x80000000u);

    // Rounds half away from zero: v > 0 gives the unsigned 32-bit value of
    // v + 0.5 (as its int bit pattern), anything else the truncation of
    // v - 0.5. Values beyond the 32-bit range saturate (0xFFFFFFFF above,
    // INT_MIN below); NaN gives 0.
    static int Double2Int(double& v);

    // Writes v into the host variable name: rounded for an integer variable,
    // as it is for a double variable. 1 when name is such a variable, else 0.
    static int SvrSetParaValue(VEXA_DATA& data, CString& name, double& v);

    // Text form: a text variable's text (answer 1); an argument that names no
    // variable is the literal text itself (answer 1); a numeric variable
    // answers 0 with out empty, as does a text variable that cannot be read.
    static int SvrGetParaValue(VEXA_DATA& data, CString& name, CString& out);

    // Number form: a numeric variable's value (answer 1); a text variable
    // answers 0; an argument that names no variable is taken as a literal
    // number, trimmed and parsed strictly (answer 1, or 0 with out 0 when it
    // is no number). out is 0 unless a value was found.
    static int SvrGetParaValue(VEXA_DATA& data, CString& name, double& out);

    // Converts inLength bytes of input from the encoding from to the encoding
    // to into output (cleared first). outLength holds the room of output on
    // entry and the room left on return. 0, or kConvertFailed when iconv
    // cannot open the pair or refuses the input.
    static int ConvertCode(const char* from, const char* to, char* input, std::size_t inLength, char* output,
                           std::size_t& outLength);
};

// ---- text to number
// Each converter parses text (without its sign, which cstringToNumeric has
// taken off) and stores into out; positive tells the sign. Answers 0, or
// kNumberRefused with out unchanged when the text is not a number of the
// converter's form in the range of its target.
constexpr int kFormatUnknown = 1;
constexpr int kNumberRefused = 2;

typedef int (*CStringConvertFun)(const CString& text, void* out, bool positive);

int cstringToInt(const CString& text, void* out, bool positive);     // int32, "%d"
int cstringToUInt(const CString& text, void* out, bool positive);    // uint32, "%u" (no negatives)
int cstringToLong(const CString& text, void* out, bool positive);    // int32, "%ld"
int cstringToHex(const CString& text, void* out, bool positive);     // uint32, "%x", sign ignored
int cstringToOct(const CString& text, void* out, bool positive);     // uint32, "%o", sign ignored
int cstringToFloat(const CString& text, void* out, bool positive);   // float, "%f"
int cstringToDouble(const CString& text, void* out, bool positive);  // double, "%lf"

struct stConvertTable {
    CString format;
    CStringConvertFun converter;
    CString description;
};
extern const stConvertTable convert_table[7];

// Takes a leading "-" off the text (making the value negative), finds the
// format in convert_table without regard to case and answers that
// converter's result; kFormatUnknown when no format matches.
int cstringToNumeric(CString text, CString format, void* out);
