#!/usr/bin/env python3
"""Writes the seed corpus of the symbols fuzz target (fuzz/corpus/symbols/).

Each seed is a byte description of a symbol tree (see symbols.cpp): a few
realistic shapes (a PLC with a data block, data types, arrays with negative
bounds, group folders) and hostile ones (cycles, long names, disagreeing
counts, failing calls), plus random inputs from a fixed seed. The corpus also
keeps inputs found by libFuzzer runs (found_NN), which this script leaves alone.
"""
import os
import random
import sys

ST = [1106, 1102, 1103, 1104, 1105, 1107, 1108, 1109, 1110, 1088, 1027, 1020,
      1060, 1082, 1087, 1091, 1111, 1080, 1012, 1022, 1101, 7777]


def node(st, hierarchy, segment=0, vt=0, form=0, children=(), dims=(), type_node=0, reported=None):
    out = [ST.index(st), hierarchy + 1, segment, vt, form, len(children)]
    out += [c - 1 for c in children]
    out.append(len(dims))
    for lo, extent in dims:
        out += [lo & 0xFF, extent]
    out.append(type_node)
    if reported is None:
        out.append(0)
    else:
        out += [255, reported]
    return out


def tree(nodes, fail=0):
    data = [len(nodes) - 1]
    for n in nodes:
        data += n
    data += [fail >> 8, fail & 0xFF]
    return bytes(data)


def seeds():
    plc_db = [
        node(1106, 1, children=[2]),
        node(1107, 1, children=[3]),
        node(1108, 1, 2, children=[4, 5]),
        node(1060, 0, 2, 6),
        node(1082, 2, 2, 15, children=[6], dims=[(-3 & 0xFF, 2)]),
        node(1082, 0, 2, 15),
    ]
    yield "plc_db", tree(plc_db)
    udt = [
        node(1106, 1, children=[2]),
        node(1107, 1, children=[3, 5]),
        node(1104, 3, children=[4]),
        node(1109, 1, children=[7]),
        node(1108, 1, 2, children=[6, 8]),
        node(1110, 1, 2, children=[7], type_node=4),
        node(1012, 0, 2, 1),
        node(1088, 1, 2, children=[7]),
    ]
    yield "udt", tree(udt)
    folders = [
        node(1106, 1, children=[2, 4]),
        node(1102, 1, children=[3]),
        node(1107, 1, children=[5]),
        node(1107, 1, children=[5]),
        node(1060, 0, 1, 6),
    ]
    yield "folders", tree(folders)
    yield "cycle", tree([node(1106, 1, children=[2]), node(1107, 1, children=[3]), node(1088, 1, 2, children=[2])])
    yield "long_names", tree([node(1106, 1, children=[2]), node(1107, 1, form=205, children=[3]),
                              node(1088, 1, 2, form=209, children=[4, 4]), node(1060, 0, 2, 6, form=200)])
    yield "counts", tree([node(1106, 1, children=[2]), node(1107, 1, children=[3], reported=200),
                          node(1060, 0, 2, 6)])
    yield "failing", tree(plc_db, fail=23)
    yield "timer_self", tree([node(1106, 1, children=[2]), node(1107, 1, children=[3]),
                              node(1091, 0, 1, 11, type_node=3)])
    rnd = random.Random(14)
    for i in range(16):
        yield "random_%02d" % i, bytes(rnd.randrange(256) for _ in range(rnd.randrange(8, 200)))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "symbols")
    os.makedirs(out, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
