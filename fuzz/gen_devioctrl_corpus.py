#!/usr/bin/env python3
"""Writes the seed corpus of the devioctrl fuzz target: one file per input,
each holding one or more command texts, one per line."""
import os
import sys

SEEDS = {
    "connection": [
        "SetRackSlot(0, 1, R)", "GetRackSlot(I, V, R)", "SetPlcIP(192.168.0.10, 102, R)",
        "GetPlcIP(T, I, R)", "SetPlcPassword(pw, R)", "GetPlcPassword(T, R)",
    ],
    "connection_bad": [
        "SetRackSlot(0, 256, R)", "SetPlcIP(255.255.255.255, 102, R)", "GetRackSlot R, S, R",
        "SetRackSlot()", ")SetRackSlot(", "setrackslot ( 0 , 2 , R )", "SetRackSlot(0, 1, R)",
    ],
    "readtag": ["ReadTag(Plant.DB1.Speed, V, R; PLC.DB1.Count, I, R; S, V, R; Plant.DB1.Name, T, R)"],
    "readtag_bad": ["ReadTag(Plant.DB1.Speed, V)", "ReadTag(Plant.DB1.Nope, V, R;;)", "ReadTag(, , ,)"],
    "readtag_dtl": ["ReadTag(Plant.DB1.Stamp.HOUR, I, R; Plant.DB1.Stamp.MINUTE, V, R)"],
    "writetag": ["WriteTag(Plant.DB1.Speed, V, R; Plant.DB1.Count, 42, R; Plant.DB1.Name, T, R)"],
    "writetag_dtl": [
        "WriteTag(Plant.DB1.Stamp.HOUR, 17, R; Plant.DB1.Count, I, R; Plant.DB1.Stamp.MINUTE, V, R)",
        "WriteTag(Plant.DB1.Stamp.MONTH, 13, R)",
    ],
    "writetag_ro": ["WriteTag(Plant.DB1.Locked, 1, R; Plant.DB1.M[1,2], 9, R)"],
    "setchltag": ["SetChlTag(1, 2, 2, 0, R)", "SetChlTagEx(5, 1, 2, 2, R)", "SetChlTag(1, 2, 1, 0, R)"],
    "setchltag_bad": ["SetChlTag(0, 1, 1, 0, R)", "SetChlTag(-1, 2, 1, 0, R)", "SetChlTag(1, -3, 1, 0, R)",
                      "SetChlTag(1, 2, 9, 0, R)", "SetChlTag(1, x, 1, 0, R)", "SetChlTagEx(1,1,1,1)"],
    "setchltagstrs": ["SetChlTagStrs(1, 3, 2, DB2, R)", "SetChlTagStrs(1, 1, 9, x, R)"],
    "setchltagstrsex": ["SetChlTagStrsEx(1, 4, DB1, DB2, ., R)", "SetChlTagStrsEx(1, 1, , X, ., R)",
                        "SetChlTagStrsEx(1, 1, 1, 3, [], R)"],
    "setchltagstring": ["SetChlTagString(3, Plant.DB2.Speed, R)", "SetChlTagString(4, S, R)",
                        "SetChlTagString(9, PLC.DB2.Name, R)"],
    "unknown": ["Whatever(1, 2)", "Whatever", "", "ReadTag(a[1,2", "\x00ReadTag(x,y,z)"],
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "devioctrl")
    os.makedirs(out, exist_ok=True)
    for name, lines in SEEDS.items():
        with open(os.path.join(out, name + ".txt"), "wb") as f:
            f.write("\n".join(lines).encode("latin-1"))


if __name__ == "__main__":
    main()
