/*
 * AGLink40.h - Varnel's own declaration of the AGLink 4 programming interface.
 *
 * Both halves of the driver load AGLink at run time ("libAGLink40.so" on the
 * panel, "AGLink40.dll" on Windows) and bind its functions by name. This header
 * is the one place that fixes those names, their argument lists and the records
 * and codes they exchange. The simulated library in sim/ implements it; the
 * bindings (run/AGLink/AGL_SymbolLoad, the plug-in's import binding) take their
 * function-pointer types and tables from it.
 *
 * Conventions (see README.md beside this file for the full account):
 *  - C linkage, undecorated names, the platform's default calling convention
 *    (cdecl on x86 Windows); AGL40_CALL expands to nothing and exists only to
 *    make that choice visible in the pointer types.
 *  - Every function answers an int: 0 success, a negative AGL40_E_* code on
 *    failure. AGL_GetDevType alone answers the device type itself (>= 0).
 *  - "int" is 32 bits on every target Varnel builds for. Handles (symbol
 *    tables, nodes, accesses, connections) are such ints and never 0.
 *  - Wait: non-zero runs the job synchronously (its value is not otherwise
 *    used); 0 asks for an asynchronous job, which this interface does not
 *    offer (AGL40_E_PARAMETER). UserVal is passed through and never read.
 *  - Texts are NUL-terminated narrow strings. Symbol names, paths and comments
 *    are UTF-8. File paths are in the system's narrow encoding (the ANSI code
 *    page on Windows), except the TIA project path once function group 8 has
 *    been switched to UTF-8 with AGL_EnableUTF8SupportForFunctionsGroup.
 *  - Functions that copy a text out take (Buffer, BufLen, Length*): when the
 *    text and its NUL fit, it is copied and *Length receives its byte count;
 *    otherwise nothing is copied, *Length receives the needed count (without
 *    the NUL) and the answer is AGL40_E_BUFFER_TOO_SMALL. (NULL, 0) asks for
 *    the length alone.
 */
#ifndef VARNEL_AGLINK40_H
#define VARNEL_AGLINK40_H

#include <stddef.h>
#include <stdint.h>

#define AGL40_CALL

#if defined(_WIN32)
#  if defined(AGL40_BUILDING_LIBRARY)
/* Only the library's own Windows build exports the functions. Every other Windows build sees plain
   declarations with no import attribute, which is all a binding needs when it looks functions up
   by name at run time instead of linking against them. */
#    define AGL40_API __declspec(dllexport)
#  else
#    define AGL40_API
#  endif
#elif defined(AGL40_BUILDING_LIBRARY)
/* Outside Windows the library build marks each function visible, so the functions stay exported
   even when the library is compiled with hidden default visibility. */
#  define AGL40_API __attribute__((visibility("default")))
#else
#  define AGL40_API
#endif

/* ---- Result codes ------------------------------------------------------ */
#define AGL40_SUCCESS 0
/* The four codes below carry a meaning for the driver and are fixed. */
#define AGL40_E_SECURE_REQUIRED    (-720828) /* PLC accepts only secure communication */
/* The four fixed codes do not form a block (-720828, -720868, -720892, -720893), so code that
   recognises them must compare each exact value; no range test covers them. */
#define AGL40_E_CONNECTION_ABORTED (-720868) /* PLC connect: the link broke while connecting */
/* This code and AGL40_E_CONNECTION_CLOSED are neighbours, one apart, yet only this one is marked
   for retry. Telling them apart needs the exact value, never a comparison such as "<= -720892". */
#define AGL40_E_NO_RESPONSE        (-720892) /* nobody answers / the link is gone (retry) */
#define AGL40_E_CONNECTION_CLOSED  (-720893) /* the PLC closed the connection */
/* Codes of this library. */
#define AGL40_E_NOT_SUPPORTED      (-720001) /* function not offered by this library */
/* The library's own codes run without a gap from -720001 down to -720029 and lie well apart from
   the four fixed codes above. A call made with Wait = 0 also lands here, because the interface has
   no asynchronous jobs. */
#define AGL40_E_PARAMETER          (-720002) /* null pointer, bad length or value */
/* Given AGL40_MAX_DEVICES and AGL40_MAX_PLC_PER_DEVICE below, DevNr must lie in 0..255 and PlcNr
   in 0..15. DevNr 256 or PlcNr 16, for example, falls outside. */
#define AGL40_E_DEVICE_NUMBER      (-720003) /* device or PLC number out of range */
/* 21 is AGL40_DEVTYPE_S7PLUS_TCPIP. The DevType argument of AGL_SetParas and AGL_GetParas is a
   value of the same kind as the one AGL_SetDevType takes. */
#define AGL40_E_DEVICE_TYPE        (-720004) /* device type not set or not 21 */
#define AGL40_E_SEQUENCE           (-720005) /* connection level taken out of order */
/* Connection numbers are the ConnNr values written by AGL_PLCConnect or AGL_PLCConnectEx. Like
   every handle they are never 0, so ConnNr 0 never names a connection. */
#define AGL40_E_CONNECTION_HANDLE  (-720006) /* unknown connection number */
/* Rack and Slot are arguments of AGL_PLCConnectEx only; AGL_PLCConnect takes neither. */
#define AGL40_E_NO_CPU             (-720007) /* no CPU at that rack and slot */
/* The secure flag is the bit AGL40_FLAG_SECURE inside the u32 at AGL40_PARA_FLAGS of the PLC's
   parameter entry. */
#define AGL40_E_SSL_NOT_CONFIGURED (-720008) /* secure flag set, no OpenSSL path given */
/* AGL_SetPassword is the USED function that takes a password. AGL_SetPasswordEx, which adds a
   Level, is SPARE and is only bound. */
#define AGL40_E_PASSWORD           (-720009) /* PLC password refused */
/* AGL_Symbolic_GetCurrentProtectionLevel, the call that would read such a level, is SPARE. */
#define AGL40_E_ACCESS_DENIED      (-720010) /* protection level forbids the job */
/* Compare the permission types further below: AGL40_PERMISSION_READ (1) stands for a read-only
   value, AGL40_PERMISSION_READWRITE (3) for a writable one. */
#define AGL40_E_READ_ONLY          (-720011) /* variable is read-only */
/* Symbol tables, nodes, accesses and connections are all plain ints, so passing one kind where
   another is expected still compiles; this code names that mistake at run time. A handle of 0 is
   never valid. */
#define AGL40_E_HANDLE             (-720012) /* unknown or wrong kind of handle */
/* AGL_Symbolic_GetNodeByPath and AGL_Symbolic_CreateAccessByPath, the two calls that take a path,
   also write an int through ErrorPos next to this code. */
#define AGL40_E_PATH_NOT_FOUND     (-720013) /* path names no node */
/* Worked case of the copy-out convention: a 5-byte name with BufLen 5 leaves no room for the NUL,
   so nothing is copied, *Length becomes 5 and this code is answered. BufLen 6 copies the name, and
   (NULL, 0) yields the 5 without this being a failure of the text. */
#define AGL40_E_BUFFER_TOO_SMALL   (-720014) /* caller's buffer too small */
/* For example, an access whose element value type (AGL_Symbolic_GetAccessElementValueType) is
   AGL40_VT_INT16 fits AGL_Symbolic_GetAccessBufferInt16 and not AGL_Symbolic_GetAccessBufferUInt8. */
#define AGL40_E_TYPE_MISMATCH      (-720015) /* getter/setter does not fit the element type */
/* The indices concerned are the Index of AGL_Symbolic_GetChild, the Dimension of
   AGL_Symbolic_GetArrayDimension, and the Index of every access-buffer getter and setter. */
#define AGL40_E_INDEX              (-720016) /* child, dimension or element index out of range */
/* The setters take C types such as uint64_t or double, which can hold more than the PLC type
   behind the access; that gap is where this code applies. */
#define AGL40_E_VALUE_RANGE        (-720017) /* value does not fit the PLC type */
/* The string setters take an explicit Length. AGL_Symbolic_GetMaxStringSize, which would report a
   node's maximum in advance, is SPARE. */
#define AGL40_E_STRING_TOO_LONG    (-720018) /* text longer than the string's maximum */
#define AGL40_E_INVALID_DATA       (-720019) /* buffer holds no valid value (BCD, lengths) */
/* The array calls are AGL_Symbolic_GetArrayDimensionCount, AGL_Symbolic_GetArrayDimension and
   AGL_Symbolic_GetArrayElementCount. Nodes with hierarchy type AGL40_HIERARCHY_ARRAY (2) are the
   arrays. */
#define AGL40_E_NOT_AN_ARRAY       (-720020) /* array call on a node that is no array */
/* AGL_Symbolic_GetType is the call that writes a type node. A timer, for instance, has an S5Time
   node as its type node (see AGL40_ST_TIMER). */
#define AGL40_E_NO_TYPE_NODE       (-720021) /* node has no separate type node */
/* AGL40_PERMISSION_NONE (0) and AGL40_VT_NONE (0) are the node facts that describe a node without
   a value. */
#define AGL40_E_NO_VALUE           (-720022) /* node carries no value that can be accessed */
#define AGL40_E_SYMBOLS_OUTDATED   (-720023) /* access does not match the PLC's program */
#define AGL40_E_FILE_OPEN          (-720024) /* file cannot be opened */
#define AGL40_E_FILE_FORMAT        (-720025) /* file is not a valid symbol file or project */
#define AGL40_E_FILE_WRITE         (-720026) /* file cannot be written completely */
/* AGL_Symbolic_LoadTIAProjectSymbolsWithFilter also writes a ProjectVersion through its last
   argument. */
#define AGL40_E_PROJECT_VERSION    (-720027) /* project of a version this library does not open */
/* A culture is passed to AGL_Symbolic_GetComment. AGL_Symbolic_GetProjectReferenceCulture is the
   USED call that reads one from a node, while the calls listing a project's cultures are SPARE. */
#define AGL40_E_CULTURE            (-720028) /* culture not among the project's cultures */
/* The functions concerned are AGL_Symbolic_EscapeString and AGL_Symbolic_GetEscapedPath. A name
   holding a double quote therefore has no escaped form. */
#define AGL40_E_ESCAPE             (-720029) /* name cannot be escaped (holds a double quote) */

/* ---- Devices and the parameter block ------------------------------------ */
#define AGL40_MAX_DEVICES          256  /* device numbers 0..255 */
/* 16 PLC numbers times AGL40_PARAS_ENTRY_SIZE (128) gives the 2048 bytes of AGL40_PARAS_SIZE, so
   every valid PlcNr has exactly one entry in a device's block. */
#define AGL40_MAX_PLC_PER_DEVICE   16   /* PLC numbers 0..15 */
/* This value is what AGL40_E_DEVICE_TYPE refers to as "21"; AGL_GetDevType answers it directly as
   its non-negative result. */
#define AGL40_DEVTYPE_S7PLUS_TCPIP 21   /* the only device type offered */
/* 2048 = 16 entries of 128 bytes. This is the Len that fills a whole device block in AGL_SetParas
   or AGL_GetParas. */
#define AGL40_PARAS_SIZE           2048 /* bytes of a device's parameter block */
/* An entry begins at PlcNr * 128. PLC 2's entry, for example, spans bytes 256..383 of the block,
   and the field offsets below are added to that start. */
#define AGL40_PARAS_ENTRY_SIZE     128  /* one entry per PLC number, at PlcNr * 128 */
/* 512 = 4 entries of 128 bytes, so the panel's part covers bytes 0..511. PLC number 4 would begin
   at 512, just outside it. */
#define AGL40_PARAS_PANEL_SIZE     512  /* the part the panel driver exchanges: PLC numbers 0..3 */
/* Fields of a PLC entry (offsets inside the entry; numbers in host byte order). */
#define AGL40_PARA_TIMEOUT_MS      0  /* u32 send delay / job time-out in ms */
/* A u16 in bytes 6..7. For PLC 2 it sits at block offset 256 + 6 = 262 and holds 2. */
#define AGL40_PARA_PLCNR           6  /* u16 the entry's own PLC number */
/* A single byte at 8. AGL40_CONNTYPE_S7PLUS (0x28) is the only kind named in this header. */
#define AGL40_PARA_CONNTYPE        8  /* u8  connection kind, 0x28 = S7plus over TCP */
/* Bytes 9..15 between the connection kind and this reserved byte are not named here. */
#define AGL40_PARA_RESERVED16      16 /* u8  reserved, 0 */
#define AGL40_PARA_IPADDR          32 /* 64 bytes dotted IPv4 text, NUL-padded */
/* The field spans 32 + 64 = 96 bytes, so it ends before the port at 100; bytes 96..99 are not
   named. */
#define AGL40_PARA_IPADDR_LEN      64
/* A u16 in bytes 100..101, in host byte order like the other numbers. For PLC 2 it sits at block
   offset 356. */
#define AGL40_PARA_PORT            100 /* u16 TCP port */
/* A u32 in bytes 108..111. Bytes 112..127 of the 128-byte entry are not named. For PLC 2 the flags
   sit at block offset 364. */
#define AGL40_PARA_FLAGS           108 /* u32 flags, below */
/* 0x28 is 40 decimal, the value stored in the byte at AGL40_PARA_CONNTYPE. */
#define AGL40_CONNTYPE_S7PLUS      0x28
/* Bit 0 of the flags word. When it is set, an OpenSSL path must have been given, else
   AGL40_E_SSL_NOT_CONFIGURED follows. */
#define AGL40_FLAG_SECURE          0x1u /* use secure (TLS) communication */
/* Bit 1 of the same flags word at offset 108, next to AGL40_FLAG_SECURE in bit 0. */
#define AGL40_FLAG_LEGACY_FALLBACK 0x2u /* reserved; cleared with AGL40_FLAG_SECURE */

/* AGL_EnableUTF8SupportForFunctionsGroup: the group of the TIA project loaders. */
#define AGL40_UTF8_GROUP_TIA_PROJECT 8

/* AGL_Symbolic_LoadTIAProjectSymbolsWithFilter flags. */
#define AGL40_TIA_IGNORE_GROUP_FOLDERS 0x2
/* AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter mode. */
#define AGL40_FILTER_KEEP_LISTED 1

/* ---- Node facts --------------------------------------------------------- */
/* Hierarchy types. */
#define AGL40_HIERARCHY_ELEMENTARY 0
/* A node with members. Its system type is AGL40_ST_STRUCT (1088) for an anonymous structure. */
#define AGL40_HIERARCHY_STRUCT     1
/* Nodes of this kind are the ones the array calls accept; any other hierarchy type gives
   AGL40_E_NOT_AN_ARRAY. */
#define AGL40_HIERARCHY_ARRAY      2
/* The four hierarchy types are 0..3. A caller that presets AGL40_TYPE_UNKNOWN (-1) can still tell
   "not yet asked" from each of them after the call. */
#define AGL40_HIERARCHY_FOLDER     3 /* container that is neither struct nor array */
/* Segment types. */
#define AGL40_SEGMENT_NONE      0 /* root, folders, PLC, type definitions */
/* Tags are the nodes outside any data block that carry a PLC tag. */
#define AGL40_SEGMENT_TAGS      1 /* PLC tags (inputs, outputs, memory, timers, counters) */
/* A data block node (AGL40_ST_DATABLOCK) and every node inside it report this segment. The three
   segments are 0..2. */
#define AGL40_SEGMENT_DATABLOCK 2 /* data blocks and everything inside them */
/* Permission types. */
#define AGL40_PERMISSION_NONE      0 /* no value */
/* A write to such a node is what AGL40_E_READ_ONLY describes. */
#define AGL40_PERMISSION_READ      1 /* read only */
/* The value 2 is not defined among the permission types, so 3 is not "one more" than read. */
#define AGL40_PERMISSION_READWRITE 3
/* Because this library never gives out 4, a node it describes reports only 0, 1 or 3. */
#define AGL40_PERMISSION_WRITE     4 /* also writable; not given out by this library */
/* A value or system type that is not known (yet): what callers preset. */
#define AGL40_TYPE_UNKNOWN (-1)
/* Value types (element encoding of an access; the typed getter/setter that fits). */
#define AGL40_VT_NONE        0
/* Read and written with AGL_Symbolic_GetAccessBufferUInt8 and AGL_Symbolic_SetAccessBufferUInt8
   (uint8_t). A Bool therefore needs no getter of its own. */
#define AGL40_VT_UINT8       1 /* also Bool (one byte, 0 or 1) */
/* AGL_Symbolic_GetAccessBufferUInt16 / SetAccessBufferUInt16, with a uint16_t. */
#define AGL40_VT_UINT16      2
/* AGL_Symbolic_GetAccessBufferUInt32 / SetAccessBufferUInt32, with a uint32_t. */
#define AGL40_VT_UINT32      3
/* AGL_Symbolic_GetAccessBufferUInt64 / SetAccessBufferUInt64, with a uint64_t. */
#define AGL40_VT_UINT64      4
/* AGL_Symbolic_GetAccessBufferInt8 / SetAccessBufferInt8, with an int8_t. The signed types follow
   the unsigned ones in the same order of width. */
#define AGL40_VT_INT8        5
/* AGL_Symbolic_GetAccessBufferInt16 / SetAccessBufferInt16, with an int16_t. */
#define AGL40_VT_INT16       6
/* AGL_Symbolic_GetAccessBufferInt32 / SetAccessBufferInt32, with an int32_t. */
#define AGL40_VT_INT32       7
/* AGL_Symbolic_GetAccessBufferInt64 / SetAccessBufferInt64, with an int64_t. */
#define AGL40_VT_INT64       8
/* AGL_Symbolic_GetAccessBufferChar8 / SetAccessBufferChar8, with a plain char. */
#define AGL40_VT_CHAR8       9
/* AGL_Symbolic_GetAccessBufferChar16 / SetAccessBufferChar16, with a uint16_t unit. */
#define AGL40_VT_CHAR16      10
/* One value type for three kinds. The S5Time and timer values use
   AGL_Symbolic_GetAccessBufferS7_S5TimeMs / SetAccessBufferS7_S5TimeMs, whose Parts variants are
   SPARE; counters use AGL_Symbolic_GetAccessBufferS7_Counter / SetAccessBufferS7_Counter with a
   uint16_t. */
#define AGL40_VT_S7_NUMBER   11 /* S5Time, Timer, Counter: S7_* getters */
/* AGL_Symbolic_GetAccessBufferString8 copies text out through (Text, TextLen, Length*).
   AGL_Symbolic_SetAccessBufferString8 takes (Text, Length), and a text longer than the string's
   maximum is refused with AGL40_E_STRING_TOO_LONG. */
#define AGL40_VT_STRING8     12
/* The same pair as AGL40_VT_STRING8, but the text is counted in uint16_t units instead of bytes. */
#define AGL40_VT_STRING16    13
/* Read and written as parts with AGL_Symbolic_GetAccessBufferS7_Date_and_TimeParts /
   SetAccessBufferS7_Date_and_TimeParts. Year comes as a uint16_t, the other fields as bytes, and
   milliseconds as a uint16_t. */
#define AGL40_VT_S7_DATETIME 14 /* Date_And_Time: S7_Date_and_TimeParts */
/* AGL_Symbolic_GetAccessBufferFloat32 / SetAccessBufferFloat32, with a float. */
#define AGL40_VT_FLOAT32     15
/* The highest value type, so 0..16 covers every one and any value from 17 up names none. Its pair
   is AGL_Symbolic_GetAccessBufferFloat64 / SetAccessBufferFloat64, with a double. */
#define AGL40_VT_FLOAT64     16
/* System types (the PLC's type of a node). Elementary types: */
#define AGL40_ST_ANY           1001
/* 1006 and 1007 lie between ANY (1001) and BOOL (1012). The elementary numbers have gaps
   throughout, so a number between two names does not imply a type. */
#define AGL40_ST_RESERVED_1006 1006 /* kinds not modelled by this library; no channel takes them */
#define AGL40_ST_RESERVED_1007 1007
/* Its value type is AGL40_VT_UINT8: one byte holding 0 or 1. */
#define AGL40_ST_BOOL          1012
#define AGL40_ST_BYTE          1013
#define AGL40_ST_CHAR          1014
/* Falls under AGL40_VT_S7_NUMBER and is read with AGL_Symbolic_GetAccessBufferS7_Counter as a
   uint16_t. */
#define AGL40_ST_COUNTER       1019
#define AGL40_ST_DATE          1021
/* Its value type is AGL40_VT_S7_DATETIME, read in parts down to milliseconds. */
#define AGL40_ST_DATE_AND_TIME 1022
#define AGL40_ST_DINT          1026
/* Has its own parts functions, AGL_Symbolic_GetAccessBufferS7_DTLParts /
   SetAccessBufferS7_DTLParts. They carry nanoseconds as a uint32_t, where the Date_and_Time parts
   carry milliseconds as a uint16_t. */
#define AGL40_ST_DTL           1027
#define AGL40_ST_DWORD         1028
#define AGL40_ST_INT           1060
#define AGL40_ST_LDT           1061
#define AGL40_ST_LINT          1062
#define AGL40_ST_LREAL         1063
#define AGL40_ST_LTIME         1064
#define AGL40_ST_LWORD         1066
#define AGL40_ST_POINTER       1080
#define AGL40_ST_REAL          1082
/* Like 1006 and 1007 it sits in a gap of named types, here between REAL (1082) and S5TIME (1085). */
#define AGL40_ST_RESERVED_1083 1083 /* not modelled by this library; no channel takes it */
/* Falls under AGL40_VT_S7_NUMBER. The setter AGL_Symbolic_SetAccessBufferS7_S5TimeMs takes
   milliseconds together with a Round argument. */
#define AGL40_ST_S5TIME        1085
#define AGL40_ST_SINT          1086
/* 1088 is defined before STRING (1087), so the defines here are not in numeric order. It also lies
   outside the container block 1102..1110, even though a struct has members
   (AGL40_HIERARCHY_STRUCT). */
#define AGL40_ST_STRUCT        1088 /* anonymous structure */
#define AGL40_ST_STRING        1087
#define AGL40_ST_TIME          1089
#define AGL40_ST_TIME_OF_DAY   1090
/* AGL_Symbolic_GetType on a timer node writes the handle of a node whose system type is
   AGL40_ST_S5TIME (1085), not this 1091. */
#define AGL40_ST_TIMER         1091 /* S5 timer; its type node is an S5Time */
#define AGL40_ST_UDINT         1092
#define AGL40_ST_UINT          1093
#define AGL40_ST_ULINT         1094
#define AGL40_ST_USINT         1095
#define AGL40_ST_VARIANT       1096
#define AGL40_ST_WCHAR         1099
#define AGL40_ST_WORD          1100
/* The highest elementary number; the containers start right after it at 1102. */
#define AGL40_ST_WSTRING       1101
/* Containers: */
#define AGL40_ST_GROUP_FOLDER    1102 /* user group folder of a project */
#define AGL40_ST_COMMON_FOLDER   1103 /* project-wide data folder */
#define AGL40_ST_TYPE_FOLDER     1104 /* a PLC's data type folder */
#define AGL40_ST_SYSTEM_FOLDER   1105 /* system / online folder */
/* The root is 1106, in the middle of the block, not its first number. Its segment is
   AGL40_SEGMENT_NONE. */
#define AGL40_ST_ROOT            1106 /* root of a symbol table */
/* Segment AGL40_SEGMENT_NONE, like the root and the folders. */
#define AGL40_ST_PLC             1107
/* The block itself and everything inside it report AGL40_SEGMENT_DATABLOCK (2). */
#define AGL40_ST_DATABLOCK       1108 /* global data block */
/* A definition reports AGL40_SEGMENT_NONE. The variables or blocks built from it are
   AGL40_ST_TYPE_INSTANCE. */
#define AGL40_ST_TYPE_DEFINITION 1109 /* PLC data type (UDT) definition */
/* The last container number, 1110. */
#define AGL40_ST_TYPE_INSTANCE   1110 /* variable or data block of a PLC data type */

/* ---- Records ------------------------------------------------------------ */
#if defined(_MSC_VER) || defined(__MINGW32__) || defined(__GNUC__)
#  pragma pack(push, 1)
#endif
/* One job of a mixed symbolic read or write. Callers fill AccessHandle,
 * Buffer and BufferLen and zero the rest; the library writes Result. */
typedef struct SymbolicRW_t {
    /* Offset 0. Handles are never 0, so a record left all zero names no access. */
    int32_t AccessHandle; /* from AGL_Symbolic_CreateAccess(ByPath) */
    void* Buffer;         /* the access's buffer: filled on read, sent on write */
    /* Offset 4 + pointer size. The access's buffer size is what AGL_Symbolic_GetAccessBufferSize
       writes for the same AccessHandle. */
    int32_t BufferLen;    /* bytes at Buffer; at least the access's buffer size */
    /* Each record has its own Result, so among the Count records of one AGL_Symbolic_ReadMixEx or
       WriteMixEx call, a single failing job is visible in its own record. */
    int32_t Result;       /* out: 0 or the AGL40_E_* code of this job */
    /* Two int32 at the end (offsets 16..23 with 8-byte pointers) bring the record to 28 bytes
       there. */
    int32_t Reserved[2];  /* zero */
} SymbolicRW_t;
#if defined(_MSC_VER) || defined(__MINGW32__) || defined(__GNUC__)
#  pragma pack(pop)
#endif

/* ---- Functions ------------------------------------------------------------
 * One entry per function: X(role, name, (parameters)). role is USED for the
 * functions the driver's flows call and SPARE for those that are only bound
 * (the simulated library answers AGL40_E_NOT_SUPPORTED from them). The
 * behaviour of each USED function is described in README.md.
 */
#define AGL40_FUNCTIONS(X)                                                                                             \
  X(SPARE, AGL_GetVersion, (int* Major, int* Minor))                                                                   \
  X(SPARE, AGL_GetVersionEx, (int* Major, int* Minor, int* Build, int* Revision, char* Date, int DateLen))             \
  X(SPARE, AGL_GetOptions, (void))                                                                                     \
  X(SPARE, AGL_GetClientName, (char* Name, int NameLen))                                                               \
  X(SPARE, AGL_GetMaxDevices, (void))                                                                                  \
  X(SPARE, AGL_GetMaxQueues, (void))                                                                                   \
  X(SPARE, AGL_GetMaxPLCPerDevice, (void))                                                                             \
  X(SPARE, AGL_UseSystemTime, (int Enable))                                                                            \
  X(SPARE, AGL_ReturnJobNr, (int Enable))                                                                              \
  X(SPARE, AGL_SetBSendAutoResponse, (int DevNr, int PlcNr, int Enable))                                               \
  X(SPARE, AGL_GetBSendAutoResponse, (int DevNr, int PlcNr))                                                           \
  X(USED, AGL_SetParas, (int DevNr, int DevType, void* Paras, int Len))                                                \
  X(USED, AGL_GetParas, (int DevNr, int DevType, void* Paras, int Len))                                                \
  X(USED, AGL_SetDevType, (int DevNr, int DevType))                                                                    \
  X(USED, AGL_GetDevType, (int DevNr))                                                                                 \
  X(SPARE, AGL_ReadParas, (int DevNr, int DevType))                                                                    \
  X(SPARE, AGL_WriteParas, (int DevNr, int DevType))                                                                   \
  X(USED, AGL_GetErrorMsg, (int ErrNr, char* Msg, int MaxLen))                                                         \
  X(SPARE, AGL_GetErrorCodeName, (int ErrNr, char* Name, int MaxLen))                                                  \
  X(SPARE, AGL_GetLifelist, (int DevNr, int Timeout, unsigned char* List, int Wait, intptr_t UserVal))                 \
  X(SPARE, AGL_GetDirectPLC, (int DevNr, unsigned char* PlcAddr, int Wait, intptr_t UserVal))                          \
  X(USED, AGL_OpenDevice, (int DevNr))                                                                                 \
  X(USED, AGL_CloseDevice, (int DevNr))                                                                                \
  X(USED, AGL_DialUp, (int DevNr, int Wait, intptr_t UserVal))                                                         \
  X(USED, AGL_HangUp, (int DevNr, int Wait, intptr_t UserVal))                                                         \
  X(USED, AGL_InitAdapter, (int DevNr, int Wait, intptr_t UserVal))                                                    \
  X(USED, AGL_ExitAdapter, (int DevNr, int Wait, intptr_t UserVal))                                                    \
  X(USED, AGL_PLCConnect, (int DevNr, int PlcNr, int* ConnNr, int Wait, intptr_t UserVal))                             \
  X(USED, AGL_PLCConnectEx, (int DevNr, int PlcNr, int Rack, int Slot, int* ConnNr, int Wait, intptr_t UserVal))       \
  X(USED, AGL_PLCDisconnect, (int ConnNr, int Wait, intptr_t UserVal))                                                 \
  X(SPARE, AGL_IsPasswordReq, (int ConnNr, int* Required, int Wait, intptr_t UserVal))                                 \
  X(USED, AGL_SetPassword, (int ConnNr, const char* Password, int Wait, intptr_t UserVal))                             \
  X(SPARE, AGL_SetPasswordEx, (int ConnNr, const char* Password, int Level, int Wait, intptr_t UserVal))               \
  X(USED, AGL_UnSetPassword, (int ConnNr, int Wait, intptr_t UserVal))                                                 \
  X(SPARE, AGLSym_OpenProject, (const char* Project, int* PrjHandle))                                                  \
  X(SPARE, AGLSym_CloseProject, (int PrjHandle))                                                                       \
  X(SPARE, AGLSym_WriteCpuListToFile, (const char* Project, const char* FileName))                                     \
  X(SPARE, AGLSym_GetProgramCount, (int PrjHandle, int* Count))                                                        \
  X(SPARE, AGLSym_FindFirstProgram, (int PrjHandle, char* Program, int BufLen))                                        \
  X(SPARE, AGLSym_FindNextProgram, (int PrjHandle, char* Program, int BufLen))                                         \
  X(SPARE, AGLSym_FindCloseProgram, (int PrjHandle))                                                                   \
  X(SPARE, AGLSym_SelectProgram, (int PrjHandle, const char* Program))                                                 \
  X(SPARE, AGLSym_GetSymbolCount, (int PrjHandle, int* Count))                                                         \
  X(SPARE, AGLSym_GetSymbolCountFilter, (int PrjHandle, const char* Filter, int* Count))                               \
  X(SPARE, AGLSym_FindFirstSymbol,                                                                                     \
    (int PrjHandle, char* Symbol, char* Address, char* DataType, char* Comment, int BufLen))                           \
  X(SPARE, AGLSym_FindFirstSymbolFilter,                                                                               \
    (int PrjHandle, const char* Filter, char* Symbol, char* Address, char* DataType, char* Comment, int BufLen))       \
  X(SPARE, AGLSym_FindNextSymbol,                                                                                      \
    (int PrjHandle, char* Symbol, char* Address, char* DataType, char* Comment, int BufLen))                           \
  X(SPARE, AGLSym_FindCloseSymbol, (int PrjHandle))                                                                    \
  X(SPARE, AGLSym_ReadPrjDBCount, (int PrjHandle, int* Count))                                                         \
  X(SPARE, AGLSym_ReadPrjDBCountFilter, (int PrjHandle, const char* Filter, int* Count))                               \
  X(SPARE, AGLSym_ReadPrjDBList, (int PrjHandle, unsigned short* DBList, int Count))                                   \
  X(SPARE, AGLSym_ReadPrjDBListFilter, (int PrjHandle, const char* Filter, unsigned short* DBList, int Count))         \
  X(SPARE, AGLSym_ReadPrjBlkCountFilter, (int PrjHandle, int BlkType, const char* Filter, int* Count))                 \
  X(SPARE, AGLSym_ReadPrjBlkListFilter,                                                                                \
    (int PrjHandle, int BlkType, const char* Filter, unsigned short* BlkList, int Count))                              \
  X(SPARE, AGLSym_GetDbSymbolCount, (int PrjHandle, int DBNr, int* Count))                                             \
  X(SPARE, AGLSym_GetDbSymbolCountFilter, (int PrjHandle, int DBNr, const char* Filter, int* Count))                   \
  X(SPARE, AGLSym_FindFirstDbSymbol,                                                                                   \
    (int PrjHandle, int DBNr, char* Symbol, char* Address, char* DataType, char* Comment, int BufLen))                 \
  X(SPARE, AGLSym_FindFirstDbSymbolFilter,                                                                             \
    (int PrjHandle, int DBNr, const char* Filter, char* Symbol, char* Address, char* DataType, char* Comment,          \
     int BufLen))                                                                                                      \
  X(SPARE, AGLSym_FindNextDbSymbol,                                                                                    \
    (int PrjHandle, char* Symbol, char* Address, char* DataType, char* Comment, int BufLen))                           \
  X(SPARE, AGLSym_FindFirstDbSymbolEx,                                                                                 \
    (int PrjHandle, int DBNr, const char* Filter, char* Symbol, char* Address, char* DataType, int* Flags,             \
     int BufLen))                                                                                                      \
  X(SPARE, AGLSym_FindNextDbSymbolEx,                                                                                  \
    (int PrjHandle, char* Symbol, char* Address, char* DataType, int* Flags, int BufLen))                              \
  X(SPARE, AGLSym_GetDbSymbolExComment, (int PrjHandle, char* Comment, int BufLen))                                    \
  X(SPARE, AGLSym_FindCloseDbSymbol, (int PrjHandle))                                                                  \
  X(SPARE, AGLSym_GetDbDependency, (int PrjHandle, int DBNr, int* BlkType, int* BlkNr))                                \
  X(SPARE, AGLSym_GetDeclarationCountFilter, (int PrjHandle, int BlkType, int BlkNr, const char* Filter, int* Count))  \
  X(SPARE, AGLSym_FindFirstDeclarationFilter,                                                                          \
    (int PrjHandle, int BlkType, int BlkNr, const char* Filter, char* Name, char* DataType, char* Comment,             \
     int BufLen))                                                                                                      \
  X(SPARE, AGLSym_FindNextDeclaration, (int PrjHandle, char* Name, char* DataType, char* Comment, int BufLen))         \
  X(SPARE, AGLSym_GetDeclarationInitialValue, (int PrjHandle, char* Value, int BufLen))                                \
  X(SPARE, AGLSym_FindCloseDeclaration, (int PrjHandle))                                                               \
  X(SPARE, AGLSym_GetSymbolFromText, (int PrjHandle, const char* Text, char* Address, int BufLen))                     \
  X(SPARE, AGLSym_GetSymbolFromTextEx, (int PrjHandle, const char* Text, char* Address, char* DataType, int BufLen))   \
  X(SPARE, AGLSym_GetReadMixFromText, (int PrjHandle, const char* Text, void* ReadMix, int* Format))                   \
  X(SPARE, AGLSym_GetReadMixFromTextEx, (int PrjHandle, const char* Text, void* ReadMix, int* Format, int* Size))      \
  X(SPARE, AGLSym_GetSymbol, (int PrjHandle, const char* Address, char* Symbol, int BufLen))                           \
  X(SPARE, AGLSym_GetSymbolEx, (int PrjHandle, const char* Address, char* Symbol, char* Comment, int BufLen))          \
  X(SPARE, AGLSym_OpenAlarms, (int PrjHandle, int* AlarmHandle))                                                       \
  X(SPARE, AGLSym_CloseAlarms, (int AlarmHandle))                                                                      \
  X(SPARE, AGLSym_FindFirstAlarmData, (int AlarmHandle, int* AlarmNr))                                                 \
  X(SPARE, AGLSym_FindNextAlarmData, (int AlarmHandle, int* AlarmNr))                                                  \
  X(SPARE, AGLSym_FindCloseAlarmData, (int AlarmHandle))                                                               \
  X(SPARE, AGLSym_GetAlarmData, (int AlarmHandle, int AlarmNr, void* Data, int Len))                                   \
  X(SPARE, AGLSym_GetAlarmName, (int AlarmHandle, int AlarmNr, char* Name, int BufLen))                                \
  X(SPARE, AGLSym_GetAlarmType, (int AlarmHandle, int AlarmNr, int* Type))                                             \
  X(SPARE, AGLSym_GetAlarmBaseName, (int AlarmHandle, int AlarmNr, char* Name, int BufLen))                            \
  X(SPARE, AGLSym_GetAlarmTypeName, (int AlarmHandle, int AlarmNr, char* Name, int BufLen))                            \
  X(SPARE, AGLSym_GetAlarmSignalCount, (int AlarmHandle, int AlarmNr, int* Count))                                     \
  X(SPARE, AGLSym_GetAlarmMsgClass, (int AlarmHandle, int AlarmNr, int Signal, int* MsgClass))                         \
  X(SPARE, AGLSym_GetAlarmPriority, (int AlarmHandle, int AlarmNr, int Signal, int* Priority))                         \
  X(SPARE, AGLSym_GetAlarmAckGroup, (int AlarmHandle, int AlarmNr, int Signal, int* AckGroup))                         \
  X(SPARE, AGLSym_GetAlarmAcknowledge, (int AlarmHandle, int AlarmNr, int Signal, int* Acknowledge))                   \
  X(SPARE, AGLSym_GetAlarmProtocol, (int AlarmHandle, int AlarmNr, int Signal, int* Protocol))                         \
  X(SPARE, AGLSym_GetAlarmDispGroup, (int AlarmHandle, int AlarmNr, int Signal, int* DispGroup))                       \
  X(SPARE, AGLSym_FindFirstAlarmTextLanguage, (int AlarmHandle, int* Language, char* Name, int BufLen))                \
  X(SPARE, AGLSym_FindNextAlarmTextLanguage, (int AlarmHandle, int* Language, char* Name, int BufLen))                 \
  X(SPARE, AGLSym_FindCloseAlarmTextLanguage, (int AlarmHandle))                                                       \
  X(SPARE, AGLSym_SetAlarmTextDefaultLanguage, (int AlarmHandle, int Language))                                        \
  X(SPARE, AGLSym_GetAlarmText, (int AlarmHandle, int AlarmNr, int Signal, char* Text, int BufLen))                    \
  X(SPARE, AGLSym_GetAlarmInfo, (int AlarmHandle, int AlarmNr, int Signal, char* Text, int BufLen))                    \
  X(SPARE, AGLSym_GetAlarmAddText, (int AlarmHandle, int AlarmNr, int Signal, int Index, char* Text, int BufLen))      \
  X(SPARE, AGLSym_GetAlarmSCANOperand, (int AlarmHandle, int AlarmNr, char* Operand, int BufLen))                      \
  X(SPARE, AGLSym_GetAlarmSCANInterval, (int AlarmHandle, int AlarmNr, int* Interval))                                 \
  X(SPARE, AGLSym_GetAlarmSCANAddValue, (int AlarmHandle, int AlarmNr, int Index, char* Operand, int BufLen))          \
  X(SPARE, AGLSym_GetAlarmSCANOperandEx, (int AlarmHandle, int AlarmNr, char* Operand, int* DataType, int BufLen))     \
  X(SPARE, AGLSym_GetAlarmSCANAddValueEx,                                                                              \
    (int AlarmHandle, int AlarmNr, int Index, char* Operand, int* DataType, int BufLen))                               \
  X(SPARE, AGLSym_FormatMessage,                                                                                       \
    (int AlarmHandle, const char* Text, const void* Values, int ValuesLen, char* Out, int BufLen))                     \
  X(SPARE, AGLSym_FindFirstTextlib, (int PrjHandle, char* Name, int BufLen))                                           \
  X(SPARE, AGLSym_FindNextTextlib, (int PrjHandle, char* Name, int BufLen))                                            \
  X(SPARE, AGLSym_FindCloseTextlib, (int PrjHandle))                                                                   \
  X(SPARE, AGLSym_SelectTextlib, (int PrjHandle, const char* Name))                                                    \
  X(SPARE, AGLSym_FindFirstTextlibText, (int PrjHandle, int* TextId, char* Text, int BufLen))                          \
  X(SPARE, AGLSym_FindNextTextlibText, (int PrjHandle, int* TextId, char* Text, int BufLen))                           \
  X(SPARE, AGLSym_FindCloseTextlibText, (int PrjHandle))                                                               \
  X(SPARE, AGLSym_GetTextlibText, (int PrjHandle, int TextId, char* Text, int BufLen))                                 \
  X(SPARE, AGLSym_GetTextFromValue, (int PrjHandle, const void* Value, int DataType, char* Text, int BufLen))          \
  X(SPARE, AGLSym_GetValueFromText, (int PrjHandle, const char* Text, int DataType, void* Value))                      \
  X(SPARE, AGLSym_GetRealFromText, (const char* Text, float* Value))                                                   \
  X(SPARE, AGLSym_GetTextFromReal, (float Value, char* Text, int BufLen))                                              \
  X(SPARE, AGLSym_SetLanguage, (int PrjHandle, int Language))                                                          \
  X(SPARE, AGL_SSL_SetLibraryPath, (const char* Directory))                                                            \
  X(USED, AGL_SSL_SetLibraryPathEx, (const char* Directory, const char* CryptoLibrary, const char* SslLibrary))        \
  X(SPARE, AGL_SSL_GetLibraryPath, (char* Directory, int BufLen))                                                      \
  X(SPARE, AGL_SSL_Init, (void))                                                                                       \
  X(SPARE, AGL_SSL_AddTrustedCertificateFromDERFile, (const char* Path))                                               \
  X(SPARE, AGL_SSL_AddTrustedCertificateFromPEMFile, (const char* Path))                                               \
  X(SPARE, AGL_SSL_AddTrustedCertificateFromBuffer, (const void* Data, int Len))                                       \
  X(SPARE, AGL_SSL_GetPlcCommunicationCertificates, (int ConnNr, void* Buffer, int BufLen, int* Needed))               \
  X(SPARE, AGL_SSL_GetCertificateInfo, (const void* Certificate, int CertificateLen, char* Info, int BufLen))          \
  X(SPARE, AGL_SSL_ResetCertificateStore, (void))                                                                      \
  X(USED, AGL_EnableUTF8SupportForFunctionsGroup, (int FunctionGroup, int Reserved))                                   \
  X(SPARE, AGL_Symbolic_LoadTIAProjectSymbols, (const char* ProjectPath, int* SymHandle))                              \
  X(USED, AGL_Symbolic_LoadTIAProjectSymbolsWithFilter,                                                                \
    (const char* ProjectPath, int* SymHandle, const char* Filter, int Flags, int* PlcCount, int* ProjectVersion))      \
  X(USED, AGL_Symbolic_LoadAGLinkSymbolsFromPLC, (int ConnNr, int* SymHandle))                                         \
  X(SPARE, AGL_Symbolic_LoadAGLinkSymbolsFromPLCEx,                                                                    \
    (int ConnNr, int* SymHandle, int Flags, int Wait, intptr_t UserVal))                                               \
  X(USED, AGL_Symbolic_SaveAGLinkSymbolsToFile, (int SymHandle, const char* Path))                                     \
  X(USED, AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter,                                                              \
    (int SymHandle, const char* Path, const char* Filter, int Mode, int* FoundCount, int* NotFoundCount))              \
  X(USED, AGL_Symbolic_LoadAGLinkSymbolsFromFile, (const char* Path, int* SymHandle))                                  \
  X(USED, AGL_Symbolic_FreeHandle, (int Handle))                                                                       \
  X(USED, AGL_Symbolic_GetChildCount, (int Node, int* Count))                                                          \
  X(USED, AGL_Symbolic_GetChild, (int Node, int Index, int* Child))                                                    \
  X(SPARE, AGL_Symbolic_GetChildByName, (int Node, const char* Name, int* Child))                                      \
  X(USED, AGL_Symbolic_GetName, (int Node, char* Buffer, int BufLen, int* Length))                                     \
  X(SPARE, AGL_Symbolic_GetLocalOffset, (int Node, int* ByteOffset, int* BitOffset))                                   \
  X(USED, AGL_Symbolic_GetSystemType, (int Node, int* SystemType))                                                     \
  X(USED, AGL_Symbolic_GetHierarchyType, (int Node, int* HierarchyType))                                               \
  X(USED, AGL_Symbolic_GetArrayDimensionCount, (int Node, int* Count))                                                 \
  X(USED, AGL_Symbolic_GetArrayDimension, (int Node, int Dimension, int* Lower, int* Upper))                           \
  X(SPARE, AGL_Symbolic_GetMaxStringSize, (int Node, int* Size))                                                       \
  X(USED, AGL_Symbolic_GetValueType, (int Node, int* ValueType))                                                       \
  X(SPARE, AGL_Symbolic_GetTypeState, (int Node, int* State))                                                          \
  X(USED, AGL_Symbolic_GetSegmentType, (int Node, int* SegmentType))                                                   \
  X(USED, AGL_Symbolic_GetPermissionType, (int Node, int* PermissionType))                                             \
  X(USED, AGL_Symbolic_EscapeString, (const char* Text, char* Buffer, int BufLen, int* Length))                        \
  X(USED, AGL_Symbolic_GetNodeByPath, (int SymHandle, const char* Path, int* Node, int* ErrorPos))                     \
  X(SPARE, AGL_Symbolic_GetIndexSize, (int Node, int* Size))                                                           \
  X(SPARE, AGL_Symbolic_GetIndex, (int Node, int* Indices, int Count))                                                 \
  X(USED, AGL_Symbolic_GetLinearIndex, (int Node, int* Index))                                                         \
  X(USED, AGL_Symbolic_GetArrayElementCount, (int Node, int* Count))                                                   \
  X(USED, AGL_Symbolic_Expand, (int Node, int Flags))                                                                  \
  X(SPARE, AGL_Symbolic_Collapse, (int Node))                                                                          \
  X(SPARE, AGL_Symbolic_GetSystemScope, (int Node, int* Scope))                                                        \
  X(SPARE, AGL_Symbolic_GetSystemTypeState, (int Node, int* State))                                                    \
  X(USED, AGL_Symbolic_CreateAccess, (int Node, int* Access))                                                          \
  X(USED, AGL_Symbolic_CreateAccessByPath, (int SymHandle, const char* Path, int* Access, int* ErrorPos))              \
  X(USED, AGL_Symbolic_GetType, (int Node, int* TypeNode))                                                             \
  X(USED, AGL_Symbolic_GetAccessBufferSize, (int Access, int* Size))                                                   \
  X(SPARE, AGL_Symbolic_GetAccessBufferElementSize, (int Access, int* Size))                                           \
  X(SPARE, AGL_Symbolic_GetAccessStringSize, (int Access, int* Size))                                                  \
  X(SPARE, AGL_Symbolic_GetAccessBufferElementCount, (int Access, int* Count))                                         \
  X(USED, AGL_Symbolic_GetAccessElementSystemType, (int Access, int* SystemType))                                      \
  X(USED, AGL_Symbolic_GetAccessElementValueType, (int Access, int* ValueType))                                        \
  X(SPARE, AGL_Symbolic_GetArrayIndexAsLinearIndex, (int Node, const int* Indices, int Count, int* LinearIndex))       \
  X(SPARE, AGL_Symbolic_GetArrayLinearIndexAsIndex, (int Node, int LinearIndex, int* Indices, int Count))              \
  X(SPARE, AGL_Symbolic_CreateArrayAccessByLinearIndex, (int Node, int LinearIndex, int* Access))                      \
  X(SPARE, AGL_Symbolic_CreateArrayRangeAccessByLinearIndex,                                                           \
    (int Node, int FirstIndex, int ElementCount, int* Access))                                                         \
  X(SPARE, AGL_Symbolic_CreateArrayAccessByIndex, (int Node, const int* Indices, int Count, int* Access))              \
  X(SPARE, AGL_Symbolic_CreateArrayRangeAccessByIndex,                                                                 \
    (int Node, const int* Indices, int Count, int ElementCount, int* Access))                                          \
  X(SPARE, AGL_Symbolic_GetProjectEditingCulture, (int Node, int* Culture))                                            \
  X(USED, AGL_Symbolic_GetProjectReferenceCulture, (int Node, int* Culture))                                           \
  X(SPARE, AGL_Symbolic_GetProjectCultureCount, (int Node, int* Count))                                                \
  X(SPARE, AGL_Symbolic_GetProjectCulture, (int Node, int Index, int* Culture))                                        \
  X(USED, AGL_Symbolic_GetComment, (int Node, int Culture, char* Buffer, int BufLen, int* Length))                     \
  X(SPARE, AGL_Symbolic_GetCommentCultureCount, (int Node, int* Count))                                                \
  X(SPARE, AGL_Symbolic_GetCommentCulture, (int Node, int Index, int* Culture))                                        \
  X(SPARE, AGL_Symbolic_DatablockGetNumber, (int Node, int* Number))                                                   \
  X(SPARE, AGL_Symbolic_DatablockIsSymbolic, (int Node, int* Symbolic))                                                \
  X(SPARE, AGL_Symbolic_DatablockGetType, (int Node, int* Type))                                                       \
  X(SPARE, AGL_Symbolic_GetPath, (int Node, char* Buffer, int BufLen, int* Length))                                    \
  X(USED, AGL_Symbolic_GetEscapedPath, (int Node, char* Buffer, int BufLen, int* Length))                              \
  X(SPARE, AGL_Symbolic_GetAttributeHMIAccessible, (int Node, int* Value))                                             \
  X(SPARE, AGL_Symbolic_GetAttributeHMIVisible, (int Node, int* Value))                                                \
  X(SPARE, AGL_Symbolic_GetAttributeRemanent, (int Node, int* Value))                                                  \
  X(SPARE, AGL_Symbolic_GetS7PlcTypeName, (int Node, char* Buffer, int BufLen, int* Length))                           \
  X(SPARE, AGL_Symbolic_GetS7PlcFirmware, (int Node, char* Buffer, int BufLen, int* Length))                           \
  X(SPARE, AGL_Symbolic_GetS7PlcMLFB, (int Node, char* Buffer, int BufLen, int* Length))                               \
  X(SPARE, AGL_Symbolic_GetS7PlcFamily, (int Node, int* Family))                                                       \
  X(SPARE, AGL_Symbolic_SaveSingleValueAccessSymbolsToFile, (int SymHandle, const char* Path, const char* Filter))     \
  X(SPARE, AGL_Symbolic_LoadSingleValueAccessSymbolsFromFile, (const char* Path, int* SvaHandle))                      \
  X(SPARE, AGL_Symbolic_CreateAccessFromSingleValueAccessSymbols, (int SvaHandle, int Index, int* Access))             \
  X(SPARE, AGL_Symbolic_GetSingleValueAccessSymbolCount, (int SvaHandle, int* Count))                                  \
  X(SPARE, AGL_Symbolic_GetSingleValueAccessSymbolPath,                                                                \
    (int SvaHandle, int Index, char* Buffer, int BufLen, int* Length))                                                 \
  X(SPARE, AGL_Symbolic_FindFirstAlarmData, (int SymHandle, int* AlarmHandle, int* AlarmId))                           \
  X(SPARE, AGL_Symbolic_FindNextAlarmData, (int AlarmHandle, int* AlarmId))                                            \
  X(SPARE, AGL_Symbolic_FindCloseAlarmData, (int AlarmHandle))                                                         \
  X(SPARE, AGL_Symbolic_GetAlarmData, (int AlarmHandle, int AlarmId, void* Data, int Len))                             \
  X(SPARE, AGL_Symbolic_GetAlarmText,                                                                                  \
    (int AlarmHandle, int AlarmId, int Culture, char* Buffer, int BufLen, int* Length))                                \
  X(SPARE, AGL_Symbolic_GetAlarmInfo,                                                                                  \
    (int AlarmHandle, int AlarmId, int Culture, char* Buffer, int BufLen, int* Length))                                \
  X(SPARE, AGL_Symbolic_GetAlarmAddText,                                                                               \
    (int AlarmHandle, int AlarmId, int Culture, int Index, char* Buffer, int BufLen, int* Length))                     \
  X(SPARE, AGL_Symbolic_FormatAlarmMessage,                                                                            \
    (int AlarmHandle, const char* Text, const void* Values, int ValuesLen, char* Buffer, int BufLen, int* Length))     \
  X(SPARE, AGL_Symbolic_ReadOpenMsg, (int ConnNr, void* Buffer, int BufLen, int* Count, int Wait, intptr_t UserVal))   \
  X(SPARE, AGL_Symbolic_InitAlarmMsg, (int ConnNr, int Wait, intptr_t UserVal))                                        \
  X(SPARE, AGL_Symbolic_ExitAlarmMsg, (int ConnNr, int Wait, intptr_t UserVal))                                        \
  X(SPARE, AGL_Symbolic_GetAlarmMsg, (int ConnNr, void* Buffer, int BufLen, int Timeout))                              \
  X(SPARE, AGL_Symbolic_AckMsg, (int ConnNr, int AlarmId, int Wait, intptr_t UserVal))                                 \
  X(SPARE, AGL_Symbolic_GetCurrentProtectionLevel, (int ConnNr, int* Level, int Wait, intptr_t UserVal))               \
  X(SPARE, AGL_Simotion_LoadSTISymbols, (const char* Path, int* SymHandle))                                            \
  X(SPARE, AGL_Simotion_FreeHandle, (int Handle))                                                                      \
  X(SPARE, AGL_Simotion_GetName, (int Node, char* Buffer, int BufLen, int* Length))                                    \
  X(SPARE, AGL_Simotion_GetHierarchyType, (int Node, int* HierarchyType))                                              \
  X(SPARE, AGL_Simotion_GetValueType, (int Node, int* ValueType))                                                      \
  X(SPARE, AGL_Simotion_GetSystemType, (int Node, int* SystemType))                                                    \
  X(SPARE, AGL_Simotion_GetPermissionType, (int Node, int* PermissionType))                                            \
  X(SPARE, AGL_Simotion_GetChildCount, (int Node, int* Count))                                                         \
  X(SPARE, AGL_Simotion_GetChild, (int Node, int Index, int* Child))                                                   \
  X(SPARE, AGL_Simotion_GetNodeByPath, (int SymHandle, const char* Path, int* Node, int* ErrorPos))                    \
  X(SPARE, AGL_Simotion_CreateAccess, (int Node, int* Access))                                                         \
  X(SPARE, AGL_Simotion_CreateAccessByPath, (int SymHandle, const char* Path, int* Access, int* ErrorPos))             \
  X(SPARE, AGL_Simotion_ReadMixEx,                                                                                     \
    (int ConnNr, SymbolicRW_t* Records, int Count, int* Result, int Wait, intptr_t UserVal))                           \
  X(SPARE, AGL_Simotion_WriteMixEx,                                                                                    \
    (int ConnNr, SymbolicRW_t* Records, int Count, int* Result, int Wait, intptr_t UserVal))                           \
  X(USED, AGL_Symbolic_ReadMixEx,                                                                                      \
    (int ConnNr, SymbolicRW_t* Records, int Count, int* Result, int Wait, intptr_t UserVal))                           \
  X(USED, AGL_Symbolic_WriteMixEx,                                                                                     \
    (int ConnNr, SymbolicRW_t* Records, int Count, int* Result, int Wait, intptr_t UserVal))                           \
  X(USED, AGL_Symbolic_GetAccessBufferUInt8, (int Access, const void* Buffer, int BufLen, int Index, uint8_t* Value))  \
  X(USED, AGL_Symbolic_GetAccessBufferUInt16,                                                                          \
    (int Access, const void* Buffer, int BufLen, int Index, uint16_t* Value))                                          \
  X(USED, AGL_Symbolic_GetAccessBufferUInt32,                                                                          \
    (int Access, const void* Buffer, int BufLen, int Index, uint32_t* Value))                                          \
  X(USED, AGL_Symbolic_GetAccessBufferUInt64,                                                                          \
    (int Access, const void* Buffer, int BufLen, int Index, uint64_t* Value))                                          \
  X(USED, AGL_Symbolic_GetAccessBufferInt8, (int Access, const void* Buffer, int BufLen, int Index, int8_t* Value))    \
  X(USED, AGL_Symbolic_GetAccessBufferInt16, (int Access, const void* Buffer, int BufLen, int Index, int16_t* Value))  \
  X(USED, AGL_Symbolic_GetAccessBufferInt32, (int Access, const void* Buffer, int BufLen, int Index, int32_t* Value))  \
  X(USED, AGL_Symbolic_GetAccessBufferInt64, (int Access, const void* Buffer, int BufLen, int Index, int64_t* Value))  \
  X(USED, AGL_Symbolic_GetAccessBufferFloat32, (int Access, const void* Buffer, int BufLen, int Index, float* Value))  \
  X(USED, AGL_Symbolic_GetAccessBufferFloat64, (int Access, const void* Buffer, int BufLen, int Index, double* Value)) \
  X(USED, AGL_Symbolic_GetAccessBufferChar8, (int Access, const void* Buffer, int BufLen, int Index, char* Value))     \
  X(USED, AGL_Symbolic_GetAccessBufferChar16,                                                                          \
    (int Access, const void* Buffer, int BufLen, int Index, uint16_t* Value))                                          \
  X(USED, AGL_Symbolic_GetAccessBufferString8,                                                                         \
    (int Access, const void* Buffer, int BufLen, int Index, char* Text, int TextLen, int* Length))                     \
  X(USED, AGL_Symbolic_GetAccessBufferString16,                                                                        \
    (int Access, const void* Buffer, int BufLen, int Index, uint16_t* Text, int TextLen, int* Length))                 \
  X(USED, AGL_Symbolic_GetAccessBufferS7_DTLParts,                                                                     \
    (int Access, const void* Buffer, int BufLen, int Index, uint16_t* Year, uint8_t* Month, uint8_t* Day,              \
     uint8_t* Weekday, uint8_t* Hour, uint8_t* Minute, uint8_t* Second, uint32_t* Nanosecond))                         \
  X(SPARE, AGL_Symbolic_GetAccessBufferS7_S5TimeParts,                                                                 \
    (int Access, const void* Buffer, int BufLen, int Index, uint16_t* TimeBase, uint16_t* TimeValue))                  \
  X(USED, AGL_Symbolic_GetAccessBufferS7_S5TimeMs,                                                                     \
    (int Access, const void* Buffer, int BufLen, int Index, uint32_t* Milliseconds))                                   \
  X(USED, AGL_Symbolic_GetAccessBufferS7_Counter,                                                                      \
    (int Access, const void* Buffer, int BufLen, int Index, uint16_t* Value))                                          \
  X(USED, AGL_Symbolic_GetAccessBufferS7_Date_and_TimeParts,                                                           \
    (int Access, const void* Buffer, int BufLen, int Index, uint16_t* Year, uint8_t* Month, uint8_t* Day,              \
     uint8_t* Weekday, uint8_t* Hour, uint8_t* Minute, uint8_t* Second, uint16_t* Millisecond))                        \
  X(USED, AGL_Symbolic_SetAccessBufferUInt8, (int Access, void* Buffer, int BufLen, int Index, uint8_t Value))         \
  X(USED, AGL_Symbolic_SetAccessBufferUInt16, (int Access, void* Buffer, int BufLen, int Index, uint16_t Value))       \
  X(USED, AGL_Symbolic_SetAccessBufferUInt32, (int Access, void* Buffer, int BufLen, int Index, uint32_t Value))       \
  X(USED, AGL_Symbolic_SetAccessBufferUInt64, (int Access, void* Buffer, int BufLen, int Index, uint64_t Value))       \
  X(USED, AGL_Symbolic_SetAccessBufferInt8, (int Access, void* Buffer, int BufLen, int Index, int8_t Value))           \
  X(USED, AGL_Symbolic_SetAccessBufferInt16, (int Access, void* Buffer, int BufLen, int Index, int16_t Value))         \
  X(USED, AGL_Symbolic_SetAccessBufferInt32, (int Access, void* Buffer, int BufLen, int Index, int32_t Value))         \
  X(USED, AGL_Symbolic_SetAccessBufferInt64, (int Access, void* Buffer, int BufLen, int Index, int64_t Value))         \
  X(USED, AGL_Symbolic_SetAccessBufferFloat32, (int Access, void* Buffer, int BufLen, int Index, float Value))         \
  X(USED, AGL_Symbolic_SetAccessBufferFloat64, (int Access, void* Buffer, int BufLen, int Index, double Value))        \
  X(USED, AGL_Symbolic_SetAccessBufferChar8, (int Access, void* Buffer, int BufLen, int Index, char Value))            \
  X(USED, AGL_Symbolic_SetAccessBufferChar16, (int Access, void* Buffer, int BufLen, int Index, uint16_t Value))       \
  X(USED, AGL_Symbolic_SetAccessBufferString8,                                                                         \
    (int Access, void* Buffer, int BufLen, int Index, const char* Text, int Length))                                   \
  X(USED, AGL_Symbolic_SetAccessBufferString16,                                                                        \
    (int Access, void* Buffer, int BufLen, int Index, const uint16_t* Text, int Length))                               \
  X(USED, AGL_Symbolic_SetAccessBufferS7_DTLParts,                                                                     \
    (int Access, void* Buffer, int BufLen, int Index, uint16_t Year, uint8_t Month, uint8_t Day, uint8_t Weekday,      \
     uint8_t Hour, uint8_t Minute, uint8_t Second, uint32_t Nanosecond))                                               \
  X(SPARE, AGL_Symbolic_SetAccessBufferS7_S5TimeParts,                                                                 \
    (int Access, void* Buffer, int BufLen, int Index, uint16_t TimeBase, uint16_t TimeValue))                          \
  X(USED, AGL_Symbolic_SetAccessBufferS7_S5TimeMs,                                                                     \
    (int Access, void* Buffer, int BufLen, int Index, uint32_t Milliseconds, int Round))                               \
  X(USED, AGL_Symbolic_SetAccessBufferS7_Counter, (int Access, void* Buffer, int BufLen, int Index, uint16_t Value))   \
  X(USED, AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts,                                                           \
    (int Access, void* Buffer, int BufLen, int Index, uint16_t Year, uint8_t Month, uint8_t Day, uint8_t Weekday,      \
     uint8_t Hour, uint8_t Minute, uint8_t Second, uint16_t Millisecond))

/* The 120 names the panel binding resolves, in its table order. */
#define AGL40_PANEL_NAMES(X)                                                                                           \
  X(AGL_SetParas)                                                                                                      \
  X(AGL_GetParas)                                                                                                      \
  X(AGL_SetDevType)                                                                                                    \
  X(AGL_GetDevType)                                                                                                    \
  X(AGL_ReadParas)                                                                                                     \
  X(AGL_WriteParas)                                                                                                    \
  X(AGL_GetErrorMsg)                                                                                                   \
  X(AGL_GetErrorCodeName)                                                                                              \
  X(AGL_OpenDevice)                                                                                                    \
  X(AGL_CloseDevice)                                                                                                   \
  X(AGL_DialUp)                                                                                                        \
  X(AGL_HangUp)                                                                                                        \
  X(AGL_InitAdapter)                                                                                                   \
  X(AGL_ExitAdapter)                                                                                                   \
  X(AGL_GetLifelist)                                                                                                   \
  X(AGL_GetDirectPLC)                                                                                                  \
  X(AGL_PLCConnect)                                                                                                    \
  X(AGL_PLCConnectEx)                                                                                                  \
  X(AGL_PLCDisconnect)                                                                                                 \
  X(AGL_IsPasswordReq)                                                                                                 \
  X(AGL_SetPassword)                                                                                                   \
  X(AGL_SetPasswordEx)                                                                                                 \
  X(AGL_UnSetPassword)                                                                                                 \
  X(AGL_SSL_SetLibraryPath)                                                                                            \
  X(AGL_SSL_SetLibraryPathEx)                                                                                          \
  X(AGL_SSL_GetLibraryPath)                                                                                            \
  X(AGL_SSL_Init)                                                                                                      \
  X(AGL_SSL_AddTrustedCertificateFromDERFile)                                                                          \
  X(AGL_SSL_AddTrustedCertificateFromPEMFile)                                                                          \
  X(AGL_SSL_AddTrustedCertificateFromBuffer)                                                                           \
  X(AGL_SSL_GetPlcCommunicationCertificates)                                                                           \
  X(AGL_SSL_GetCertificateInfo)                                                                                        \
  X(AGL_SSL_ResetCertificateStore)                                                                                     \
  X(AGL_Symbolic_ReadMixEx)                                                                                            \
  X(AGL_Symbolic_WriteMixEx)                                                                                           \
  X(AGL_Symbolic_LoadTIAProjectSymbols)                                                                                \
  X(AGL_Symbolic_LoadTIAProjectSymbolsWithFilter)                                                                      \
  X(AGL_Symbolic_LoadAGLinkSymbolsFromPLC)                                                                             \
  X(AGL_Symbolic_LoadAGLinkSymbolsFromPLCEx)                                                                           \
  X(AGL_Symbolic_SaveAGLinkSymbolsToFile)                                                                              \
  X(AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter)                                                                    \
  X(AGL_Symbolic_LoadAGLinkSymbolsFromFile)                                                                            \
  X(AGL_Symbolic_FreeHandle)                                                                                           \
  X(AGL_Symbolic_GetChildCount)                                                                                        \
  X(AGL_Symbolic_GetChild)                                                                                             \
  X(AGL_Symbolic_GetChildByName)                                                                                       \
  X(AGL_Symbolic_GetName)                                                                                              \
  X(AGL_Symbolic_GetLocalOffset)                                                                                       \
  X(AGL_Symbolic_GetSystemType)                                                                                        \
  X(AGL_Symbolic_GetHierarchyType)                                                                                     \
  X(AGL_Symbolic_GetArrayDimensionCount)                                                                               \
  X(AGL_Symbolic_GetArrayDimension)                                                                                    \
  X(AGL_Symbolic_GetMaxStringSize)                                                                                     \
  X(AGL_Symbolic_GetValueType)                                                                                         \
  X(AGL_Symbolic_GetTypeState)                                                                                         \
  X(AGL_Symbolic_GetSegmentType)                                                                                       \
  X(AGL_Symbolic_GetPermissionType)                                                                                    \
  X(AGL_Symbolic_EscapeString)                                                                                         \
  X(AGL_Symbolic_GetNodeByPath)                                                                                        \
  X(AGL_Symbolic_GetIndexSize)                                                                                         \
  X(AGL_Symbolic_GetIndex)                                                                                             \
  X(AGL_Symbolic_GetLinearIndex)                                                                                       \
  X(AGL_Symbolic_GetArrayElementCount)                                                                                 \
  X(AGL_Symbolic_Expand)                                                                                               \
  X(AGL_Symbolic_Collapse)                                                                                             \
  X(AGL_Symbolic_GetSystemScope)                                                                                       \
  X(AGL_Symbolic_GetSystemTypeState)                                                                                   \
  X(AGL_Symbolic_CreateAccess)                                                                                         \
  X(AGL_Symbolic_CreateAccessByPath)                                                                                   \
  X(AGL_Symbolic_GetType)                                                                                              \
  X(AGL_Symbolic_GetAccessBufferSize)                                                                                  \
  X(AGL_Symbolic_GetAccessBufferElementSize)                                                                           \
  X(AGL_Symbolic_GetAccessStringSize)                                                                                  \
  X(AGL_Symbolic_GetAccessBufferElementCount)                                                                          \
  X(AGL_Symbolic_GetAccessElementSystemType)                                                                           \
  X(AGL_Symbolic_GetAccessElementValueType)                                                                            \
  X(AGL_Symbolic_GetArrayIndexAsLinearIndex)                                                                           \
  X(AGL_Symbolic_GetArrayLinearIndexAsIndex)                                                                           \
  X(AGL_Symbolic_CreateArrayAccessByLinearIndex)                                                                       \
  X(AGL_Symbolic_CreateArrayRangeAccessByLinearIndex)                                                                  \
  X(AGL_Symbolic_CreateArrayAccessByIndex)                                                                             \
  X(AGL_Symbolic_CreateArrayRangeAccessByIndex)                                                                        \
  X(AGL_Symbolic_GetAccessBufferUInt8)                                                                                 \
  X(AGL_Symbolic_GetAccessBufferUInt16)                                                                                \
  X(AGL_Symbolic_GetAccessBufferUInt32)                                                                                \
  X(AGL_Symbolic_GetAccessBufferUInt64)                                                                                \
  X(AGL_Symbolic_GetAccessBufferInt8)                                                                                  \
  X(AGL_Symbolic_GetAccessBufferInt16)                                                                                 \
  X(AGL_Symbolic_GetAccessBufferInt32)                                                                                 \
  X(AGL_Symbolic_GetAccessBufferInt64)                                                                                 \
  X(AGL_Symbolic_GetAccessBufferFloat32)                                                                               \
  X(AGL_Symbolic_GetAccessBufferFloat64)                                                                               \
  X(AGL_Symbolic_GetAccessBufferChar8)                                                                                 \
  X(AGL_Symbolic_GetAccessBufferChar16)                                                                                \
  X(AGL_Symbolic_GetAccessBufferString8)                                                                               \
  X(AGL_Symbolic_GetAccessBufferString16)                                                                              \
  X(AGL_Symbolic_GetAccessBufferS7_DTLParts)                                                                           \
  X(AGL_Symbolic_GetAccessBufferS7_S5TimeParts)                                                                        \
  X(AGL_Symbolic_GetAccessBufferS7_S5TimeMs)                                                                           \
  X(AGL_Symbolic_GetAccessBufferS7_Counter)                                                                            \
  X(AGL_Symbolic_GetAccessBufferS7_Date_and_TimeParts)                                                                 \
  X(AGL_Symbolic_SetAccessBufferUInt8)                                                                                 \
  X(AGL_Symbolic_SetAccessBufferUInt16)                                                                                \
  X(AGL_Symbolic_SetAccessBufferUInt32)                                                                                \
  X(AGL_Symbolic_SetAccessBufferUInt64)                                                                                \
  X(AGL_Symbolic_SetAccessBufferInt8)                                                                                  \
  X(AGL_Symbolic_SetAccessBufferInt16)                                                                                 \
  X(AGL_Symbolic_SetAccessBufferInt32)                                                                                 \
  X(AGL_Symbolic_SetAccessBufferInt64)                                                                                 \
  X(AGL_Symbolic_SetAccessBufferFloat32)                                                                               \
  X(AGL_Symbolic_SetAccessBufferFloat64)                                                                               \
  X(AGL_Symbolic_SetAccessBufferChar8)                                                                                 \
  X(AGL_Symbolic_SetAccessBufferChar16)                                                                                \
  X(AGL_Symbolic_SetAccessBufferString8)                                                                               \
  X(AGL_Symbolic_SetAccessBufferString16)                                                                              \
  X(AGL_Symbolic_SetAccessBufferS7_DTLParts)                                                                           \
  X(AGL_Symbolic_SetAccessBufferS7_S5TimeParts)                                                                        \
  X(AGL_Symbolic_SetAccessBufferS7_S5TimeMs)                                                                           \
  X(AGL_Symbolic_SetAccessBufferS7_Counter)                                                                            \
  X(AGL_Symbolic_SetAccessBufferS7_Date_and_TimeParts)

/* The 228 names the Windows binding resolves, in its table order. */
#define AGL40_PLUGIN_NAMES(X)                                                                                          \
  X(AGL_GetVersion)                                                                                                    \
  X(AGL_GetVersionEx)                                                                                                  \
  X(AGL_GetOptions)                                                                                                    \
  X(AGL_GetClientName)                                                                                                 \
  X(AGL_GetMaxDevices)                                                                                                 \
  X(AGL_GetMaxQueues)                                                                                                  \
  X(AGL_GetMaxPLCPerDevice)                                                                                            \
  X(AGL_UseSystemTime)                                                                                                 \
  X(AGL_ReturnJobNr)                                                                                                   \
  X(AGL_SetBSendAutoResponse)                                                                                          \
  X(AGL_GetBSendAutoResponse)                                                                                          \
  X(AGL_SetParas)                                                                                                      \
  X(AGL_GetParas)                                                                                                      \
  X(AGL_SetDevType)                                                                                                    \
  X(AGL_GetDevType)                                                                                                    \
  X(AGL_ReadParas)                                                                                                     \
  X(AGL_WriteParas)                                                                                                    \
  X(AGL_GetErrorMsg)                                                                                                   \
  X(AGL_GetErrorCodeName)                                                                                              \
  X(AGL_GetLifelist)                                                                                                   \
  X(AGL_GetDirectPLC)                                                                                                  \
  X(AGL_OpenDevice)                                                                                                    \
  X(AGL_CloseDevice)                                                                                                   \
  X(AGL_DialUp)                                                                                                        \
  X(AGL_HangUp)                                                                                                        \
  X(AGL_InitAdapter)                                                                                                   \
  X(AGL_ExitAdapter)                                                                                                   \
  X(AGL_PLCConnect)                                                                                                    \
  X(AGL_PLCConnectEx)                                                                                                  \
  X(AGL_PLCDisconnect)                                                                                                 \
  X(AGL_IsPasswordReq)                                                                                                 \
  X(AGL_SetPassword)                                                                                                   \
  X(AGL_SetPasswordEx)                                                                                                 \
  X(AGL_UnSetPassword)                                                                                                 \
  X(AGLSym_OpenProject)                                                                                                \
  X(AGLSym_CloseProject)                                                                                               \
  X(AGLSym_WriteCpuListToFile)                                                                                         \
  X(AGLSym_GetProgramCount)                                                                                            \
  X(AGLSym_FindFirstProgram)                                                                                           \
  X(AGLSym_FindNextProgram)                                                                                            \
  X(AGLSym_FindCloseProgram)                                                                                           \
  X(AGLSym_SelectProgram)                                                                                              \
  X(AGLSym_GetSymbolCount)                                                                                             \
  X(AGLSym_GetSymbolCountFilter)                                                                                       \
  X(AGLSym_FindFirstSymbol)                                                                                            \
  X(AGLSym_FindFirstSymbolFilter)                                                                                      \
  X(AGLSym_FindNextSymbol)                                                                                             \
  X(AGLSym_FindCloseSymbol)                                                                                            \
  X(AGLSym_ReadPrjDBCount)                                                                                             \
  X(AGLSym_ReadPrjDBCountFilter)                                                                                       \
  X(AGLSym_ReadPrjDBList)                                                                                              \
  X(AGLSym_ReadPrjDBListFilter)                                                                                        \
  X(AGLSym_ReadPrjBlkCountFilter)                                                                                      \
  X(AGLSym_ReadPrjBlkListFilter)                                                                                       \
  X(AGLSym_GetDbSymbolCount)                                                                                           \
  X(AGLSym_GetDbSymbolCountFilter)                                                                                     \
  X(AGLSym_FindFirstDbSymbol)                                                                                          \
  X(AGLSym_FindFirstDbSymbolFilter)                                                                                    \
  X(AGLSym_FindNextDbSymbol)                                                                                           \
  X(AGLSym_FindFirstDbSymbolEx)                                                                                        \
  X(AGLSym_FindNextDbSymbolEx)                                                                                         \
  X(AGLSym_GetDbSymbolExComment)                                                                                       \
  X(AGLSym_FindCloseDbSymbol)                                                                                          \
  X(AGLSym_GetDbDependency)                                                                                            \
  X(AGLSym_GetDeclarationCountFilter)                                                                                  \
  X(AGLSym_FindFirstDeclarationFilter)                                                                                 \
  X(AGLSym_FindNextDeclaration)                                                                                        \
  X(AGLSym_GetDeclarationInitialValue)                                                                                 \
  X(AGLSym_FindCloseDeclaration)                                                                                       \
  X(AGLSym_GetSymbolFromText)                                                                                          \
  X(AGLSym_GetSymbolFromTextEx)                                                                                        \
  X(AGLSym_GetReadMixFromText)                                                                                         \
  X(AGLSym_GetReadMixFromTextEx)                                                                                       \
  X(AGLSym_GetSymbol)                                                                                                  \
  X(AGLSym_GetSymbolEx)                                                                                                \
  X(AGLSym_OpenAlarms)                                                                                                 \
  X(AGLSym_CloseAlarms)                                                                                                \
  X(AGLSym_FindFirstAlarmData)                                                                                         \
  X(AGLSym_FindNextAlarmData)                                                                                          \
  X(AGLSym_FindCloseAlarmData)                                                                                         \
  X(AGLSym_GetAlarmData)                                                                                               \
  X(AGLSym_GetAlarmName)                                                                                               \
  X(AGLSym_GetAlarmType)                                                                                               \
  X(AGLSym_GetAlarmBaseName)                                                                                           \
  X(AGLSym_GetAlarmTypeName)                                                                                           \
  X(AGLSym_GetAlarmSignalCount)                                                                                        \
  X(AGLSym_GetAlarmMsgClass)                                                                                           \
  X(AGLSym_GetAlarmPriority)                                                                                           \
  X(AGLSym_GetAlarmAckGroup)                                                                                           \
  X(AGLSym_GetAlarmAcknowledge)                                                                                        \
  X(AGLSym_GetAlarmProtocol)                                                                                           \
  X(AGLSym_GetAlarmDispGroup)                                                                                          \
  X(AGLSym_FindFirstAlarmTextLanguage)                                                                                 \
  X(AGLSym_FindNextAlarmTextLanguage)                                                                                  \
  X(AGLSym_FindCloseAlarmTextLanguage)                                                                                 \
  X(AGLSym_SetAlarmTextDefaultLanguage)                                                                                \
  X(AGLSym_GetAlarmText)                                                                                               \
  X(AGLSym_GetAlarmInfo)                                                                                               \
  X(AGLSym_GetAlarmAddText)                                                                                            \
  X(AGLSym_GetAlarmSCANOperand)                                                                                        \
  X(AGLSym_GetAlarmSCANInterval)                                                                                       \
  X(AGLSym_GetAlarmSCANAddValue)                                                                                       \
  X(AGLSym_GetAlarmSCANOperandEx)                                                                                      \
  X(AGLSym_GetAlarmSCANAddValueEx)                                                                                     \
  X(AGLSym_FormatMessage)                                                                                              \
  X(AGLSym_FindFirstTextlib)                                                                                           \
  X(AGLSym_FindNextTextlib)                                                                                            \
  X(AGLSym_FindCloseTextlib)                                                                                           \
  X(AGLSym_SelectTextlib)                                                                                              \
  X(AGLSym_FindFirstTextlibText)                                                                                       \
  X(AGLSym_FindNextTextlibText)                                                                                        \
  X(AGLSym_FindCloseTextlibText)                                                                                       \
  X(AGLSym_GetTextlibText)                                                                                             \
  X(AGLSym_GetTextFromValue)                                                                                           \
  X(AGLSym_GetValueFromText)                                                                                           \
  X(AGLSym_GetRealFromText)                                                                                            \
  X(AGLSym_GetTextFromReal)                                                                                            \
  X(AGLSym_SetLanguage)                                                                                                \
  X(AGL_SSL_SetLibraryPath)                                                                                            \
  X(AGL_SSL_SetLibraryPathEx)                                                                                          \
  X(AGL_SSL_GetLibraryPath)                                                                                            \
  X(AGL_SSL_Init)                                                                                                      \
  X(AGL_SSL_AddTrustedCertificateFromDERFile)                                                                          \
  X(AGL_SSL_AddTrustedCertificateFromPEMFile)                                                                          \
  X(AGL_SSL_AddTrustedCertificateFromBuffer)                                                                           \
  X(AGL_SSL_GetPlcCommunicationCertificates)                                                                           \
  X(AGL_SSL_GetCertificateInfo)                                                                                        \
  X(AGL_SSL_ResetCertificateStore)                                                                                     \
  X(AGL_EnableUTF8SupportForFunctionsGroup)                                                                            \
  X(AGL_Symbolic_LoadTIAProjectSymbols)                                                                                \
  X(AGL_Symbolic_LoadTIAProjectSymbolsWithFilter)                                                                      \
  X(AGL_Symbolic_LoadAGLinkSymbolsFromPLC)                                                                             \
  X(AGL_Symbolic_LoadAGLinkSymbolsFromPLCEx)                                                                           \
  X(AGL_Symbolic_SaveAGLinkSymbolsToFile)                                                                              \
  X(AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter)                                                                    \
  X(AGL_Symbolic_LoadAGLinkSymbolsFromFile)                                                                            \
  X(AGL_Symbolic_FreeHandle)                                                                                           \
  X(AGL_Symbolic_GetChildCount)                                                                                        \
  X(AGL_Symbolic_GetChild)                                                                                             \
  X(AGL_Symbolic_GetChildByName)                                                                                       \
  X(AGL_Symbolic_GetName)                                                                                              \
  X(AGL_Symbolic_GetLocalOffset)                                                                                       \
  X(AGL_Symbolic_GetSystemType)                                                                                        \
  X(AGL_Symbolic_GetHierarchyType)                                                                                     \
  X(AGL_Symbolic_GetArrayDimensionCount)                                                                               \
  X(AGL_Symbolic_GetArrayDimension)                                                                                    \
  X(AGL_Symbolic_GetMaxStringSize)                                                                                     \
  X(AGL_Symbolic_GetValueType)                                                                                         \
  X(AGL_Symbolic_GetTypeState)                                                                                         \
  X(AGL_Symbolic_GetSegmentType)                                                                                       \
  X(AGL_Symbolic_GetPermissionType)                                                                                    \
  X(AGL_Symbolic_EscapeString)                                                                                         \
  X(AGL_Symbolic_GetNodeByPath)                                                                                        \
  X(AGL_Symbolic_GetIndexSize)                                                                                         \
  X(AGL_Symbolic_GetIndex)                                                                                             \
  X(AGL_Symbolic_GetLinearIndex)                                                                                       \
  X(AGL_Symbolic_GetArrayElementCount)                                                                                 \
  X(AGL_Symbolic_Expand)                                                                                               \
  X(AGL_Symbolic_Collapse)                                                                                             \
  X(AGL_Symbolic_GetSystemScope)                                                                                       \
  X(AGL_Symbolic_GetSystemTypeState)                                                                                   \
  X(AGL_Symbolic_CreateAccess)                                                                                         \
  X(AGL_Symbolic_CreateAccessByPath)                                                                                   \
  X(AGL_Symbolic_GetType)                                                                                              \
  X(AGL_Symbolic_GetAccessBufferSize)                                                                                  \
  X(AGL_Symbolic_GetAccessBufferElementSize)                                                                           \
  X(AGL_Symbolic_GetAccessStringSize)                                                                                  \
  X(AGL_Symbolic_GetAccessBufferElementCount)                                                                          \
  X(AGL_Symbolic_GetAccessElementSystemType)                                                                           \
  X(AGL_Symbolic_GetAccessElementValueType)                                                                            \
  X(AGL_Symbolic_GetArrayIndexAsLinearIndex)                                                                           \
  X(AGL_Symbolic_GetArrayLinearIndexAsIndex)                                                                           \
  X(AGL_Symbolic_CreateArrayAccessByLinearIndex)                                                                       \
  X(AGL_Symbolic_CreateArrayRangeAccessByLinearIndex)                                                                  \
  X(AGL_Symbolic_CreateArrayAccessByIndex)                                                                             \
  X(AGL_Symbolic_CreateArrayRangeAccessByIndex)                                                                        \
  X(AGL_Symbolic_GetProjectEditingCulture)                                                                             \
  X(AGL_Symbolic_GetProjectReferenceCulture)                                                                           \
  X(AGL_Symbolic_GetProjectCultureCount)                                                                               \
  X(AGL_Symbolic_GetProjectCulture)                                                                                    \
  X(AGL_Symbolic_GetComment)                                                                                           \
  X(AGL_Symbolic_GetCommentCultureCount)                                                                               \
  X(AGL_Symbolic_GetCommentCulture)                                                                                    \
  X(AGL_Symbolic_DatablockGetNumber)                                                                                   \
  X(AGL_Symbolic_DatablockIsSymbolic)                                                                                  \
  X(AGL_Symbolic_DatablockGetType)                                                                                     \
  X(AGL_Symbolic_GetPath)                                                                                              \
  X(AGL_Symbolic_GetEscapedPath)                                                                                       \
  X(AGL_Symbolic_GetAttributeHMIAccessible)                                                                            \
  X(AGL_Symbolic_GetAttributeHMIVisible)                                                                               \
  X(AGL_Symbolic_GetAttributeRemanent)                                                                                 \
  X(AGL_Symbolic_GetS7PlcTypeName)                                                                                     \
  X(AGL_Symbolic_GetS7PlcFirmware)                                                                                     \
  X(AGL_Symbolic_GetS7PlcMLFB)                                                                                         \
  X(AGL_Symbolic_GetS7PlcFamily)                                                                                       \
  X(AGL_Symbolic_SaveSingleValueAccessSymbolsToFile)                                                                   \
  X(AGL_Symbolic_LoadSingleValueAccessSymbolsFromFile)                                                                 \
  X(AGL_Symbolic_CreateAccessFromSingleValueAccessSymbols)                                                             \
  X(AGL_Symbolic_GetSingleValueAccessSymbolCount)                                                                      \
  X(AGL_Symbolic_GetSingleValueAccessSymbolPath)                                                                       \
  X(AGL_Symbolic_FindFirstAlarmData)                                                                                   \
  X(AGL_Symbolic_FindNextAlarmData)                                                                                    \
  X(AGL_Symbolic_FindCloseAlarmData)                                                                                   \
  X(AGL_Symbolic_GetAlarmData)                                                                                         \
  X(AGL_Symbolic_GetAlarmText)                                                                                         \
  X(AGL_Symbolic_GetAlarmInfo)                                                                                         \
  X(AGL_Symbolic_GetAlarmAddText)                                                                                      \
  X(AGL_Symbolic_FormatAlarmMessage)                                                                                   \
  X(AGL_Symbolic_ReadOpenMsg)                                                                                          \
  X(AGL_Symbolic_InitAlarmMsg)                                                                                         \
  X(AGL_Symbolic_ExitAlarmMsg)                                                                                         \
  X(AGL_Symbolic_GetAlarmMsg)                                                                                          \
  X(AGL_Symbolic_AckMsg)                                                                                               \
  X(AGL_Symbolic_GetCurrentProtectionLevel)                                                                            \
  X(AGL_Simotion_LoadSTISymbols)                                                                                       \
  X(AGL_Simotion_FreeHandle)                                                                                           \
  X(AGL_Simotion_GetName)                                                                                              \
  X(AGL_Simotion_GetHierarchyType)                                                                                     \
  X(AGL_Simotion_GetValueType)                                                                                         \
  X(AGL_Simotion_GetSystemType)                                                                                        \
  X(AGL_Simotion_GetPermissionType)                                                                                    \
  X(AGL_Simotion_GetChildCount)                                                                                        \
  X(AGL_Simotion_GetChild)                                                                                             \
  X(AGL_Simotion_GetNodeByPath)                                                                                        \
  X(AGL_Simotion_CreateAccess)                                                                                         \
  X(AGL_Simotion_CreateAccessByPath)                                                                                   \
  X(AGL_Simotion_ReadMixEx)                                                                                            \
  X(AGL_Simotion_WriteMixEx)

#ifdef __cplusplus
extern "C" {
#endif

/* Every entry becomes a prototype, USED and SPARE alike, because the role is ignored here. X(USED,
   AGL_GetDevType, (int DevNr)), for example, becomes "AGL40_API int AGL40_CALL AGL_GetDevType (int
   DevNr);". In C++ the surrounding extern "C" block keeps the names undecorated. */
#define AGL40_DECLARE_FUNCTION(role, name, params) AGL40_API int AGL40_CALL name params;
/* The same list is expanded once more below into the name##_t pointer types. Because both come
   from one list, a prototype and its pointer type cannot disagree. */
AGL40_FUNCTIONS(AGL40_DECLARE_FUNCTION)
#undef AGL40_DECLARE_FUNCTION

/* name##_t: pointer to the function of that name. */
#define AGL40_DECLARE_POINTER(role, name, params) typedef int(AGL40_CALL * name##_t) params;
AGL40_FUNCTIONS(AGL40_DECLARE_POINTER)
#undef AGL40_DECLARE_POINTER

#ifdef __cplusplus
} /* extern "C" */

/* ---- Function tables for the bindings ------------------------------------
 * AGL40_DEFINE_FUNCTION_TABLE(Type, NAMES) makes a struct with one pointer
 * member per name of the list NAMES, in list order, each named like the
 * function and null until resolved:
 *   Type::kCount            number of names
 *   Type::names()           the names in table order
 *   t.resolve(lookup)       lookup(const char*) -> void* fills every member
 *                           (also with null) and answers how many resolved
 *   t.resolvedCount()       members that are not null
 *   t.clear()               every member null
 */
#  define AGL40_TABLE_MEMBER(name) name##_t name = nullptr;
/* Stringizes each name and adds a comma. With the trailing nullptr, names() holds kCount + 1
   entries: names()[0] of the panel table is "AGL_SetParas" and names()[120] is null, so a loop can
   stop at null or at kCount. */
#  define AGL40_TABLE_NAME(name)   #  name,
/* Each name adds "+1" after the leading 0, so the panel list expands to 0 +1 ... +1 with 120
   terms, which is 120. */
#  define AGL40_TABLE_ONE(name)    +1
/* Assigns every member, including a null result, so a second resolve with a lookup that finds less
   also clears what the first one set. found counts only non-null results: a lookup that finds 118
   of the 120 panel names answers 118, which the caller compares with kCount. */
#  define AGL40_TABLE_RESOLVE(name)                                                                                    \
    name = reinterpret_cast<name##_t>(lookup(#name));                                                                  \
    if (name) ++found;
/* Counts the members as they stand now, so right after resolve it equals resolve's answer, and
   after clear it is 0. */
#  define AGL40_TABLE_COUNT(name)                                                                                      \
    if (name) ++found;
/* Sets every member to null, after which resolvedCount() is 0. */
#  define AGL40_TABLE_CLEAR(name) name = nullptr;

/* Each name in NAMES needs a name##_t from AGL40_FUNCTIONS, so a name missing from that list fails
   to compile, and a name given twice declares one member twice, which also fails. Members are
   declared in list order with null defaults, so a freshly made table has resolvedCount() == 0. */
#  define AGL40_DEFINE_FUNCTION_TABLE(Type, NAMES)                                                                     \
    struct Type {                                                                                                      \
      NAMES(AGL40_TABLE_MEMBER)                                                                                        \
      static constexpr size_t kCount = 0 NAMES(AGL40_TABLE_ONE);                                                       \
      static const char* const* names()                                                                                \
      {                                                                                                                \
        static const char* const list[] = {NAMES(AGL40_TABLE_NAME) nullptr};                                           \
        return list;                                                                                                   \
      }                                                                                                                \
      template <class Lookup> size_t resolve(Lookup&& lookup)                                                          \
      {                                                                                                                \
        size_t found = 0;                                                                                              \
        NAMES(AGL40_TABLE_RESOLVE)                                                                                     \
        return found;                                                                                                  \
      }                                                                                                                \
      size_t resolvedCount() const                                                                                     \
      {                                                                                                                \
        size_t found = 0;                                                                                              \
        NAMES(AGL40_TABLE_COUNT)                                                                                       \
        return found;                                                                                                  \
      }                                                                                                                \
      void clear() { NAMES(AGL40_TABLE_CLEAR) }                                                                        \
    };

/* The panel's table (120 functions) and the Windows plug-in's (228). */
AGL40_DEFINE_FUNCTION_TABLE(AGL_PanelFunctionTable, AGL40_PANEL_NAMES)
AGL40_DEFINE_FUNCTION_TABLE(AGL_PluginFunctionTable, AGL40_PLUGIN_NAMES)

static_assert(AGL_PanelFunctionTable::kCount == 120, "panel table size");
/* Ties each list to its stated size at compile time: adding or removing a name in
   AGL40_PANEL_NAMES or AGL40_PLUGIN_NAMES without changing 120 or 228 here breaks the build. */
static_assert(AGL_PluginFunctionTable::kCount == 228, "plug-in table size");
#endif /* __cplusplus */

#endif /* VARNEL_AGLINK40_H */
