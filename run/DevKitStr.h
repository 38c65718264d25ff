// String constants of the driver kit header. Like the kit's own header they
// have internal linkage: each source file that includes this one holds its
// own copies, built when the library is loaded. The kit's dialog captions,
// which the run-time driver never shows, are not carried here.
#pragma once

#include "VexaMfc.h"

static const CString DEV_STR_HELPFILENAME = "varnel";
static const CString DEV_STR_NAME = "varnel";
static const CString DEV_STR_DLLNAMEMU = "varnelU.drv";
static const CString DEV_STR_DLLNAMECE = "varnelE.drv";
static const CString DEV_STR_VEXAREADLEN = "VEXAREADLEN";
static const CString DEV_STR_VEXAREADFAST = "VEXAREADFAST";
static const CString DEV_STR_READ = "READ";
static const CString DEV_STR_WRITE = "WRITE";
static const CString DEV_STR_READ32 = "READ32";
static const CString DEV_STR_WRITE32 = "WRITE32";
static const CString DEV_STR_READP = "READP";
static const CString DEV_STR_WRITEP = "WRITEP";
static const CString DEV_STR_READPV = "READPV";
static const CString DEV_STR_WRITEPV = "WRITEPV";
static const CString DEV_STR_READBLOCK = "READBLOCK";
static const CString DEV_STR_WRITEBLOCK = "WRITEBLOCK";
static const CString DEV_STR_VEXAWRITE = "VEXA_WRITE";
static const CString DEV_STR_SETHIDDENPRO = "SetHiddenPro";
static const CString DEV_STR_GETHIDDENPRO = "GetHiddenPro";

// The command names of the framework's generic command parser.
static const CString IOCTRL_STR_PROPERTYNAME[10] = {
    DEV_STR_READ,   DEV_STR_WRITE,  DEV_STR_READ32,  DEV_STR_WRITE32,   DEV_STR_READP,
    DEV_STR_WRITEP, DEV_STR_READPV, DEV_STR_WRITEPV, DEV_STR_READBLOCK, DEV_STR_WRITEBLOCK,
};

static const CString DATATYPE_STR_BITNAME[16] = {
    "BT00", "BT01", "BT02", "BT03", "BT04", "BT05", "BT06", "BT07",
    "BT08", "BT09", "BT10", "BT11", "BT12", "BT13", "BT14", "BT15",
};
static const CString CHL_STR_NAME[4] = {"I", "Q", "M", "V"};
static const CString DEV_STR_ADDRESSFORMAT[4] = {"%.3d", "%.3d", "%.3d", "%.3d"};
static const CString DEV_STR_BITFORMAT[4] = {".%1d", ".%1d", ".%1d", ".%1d"};
