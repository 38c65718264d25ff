#!/usr/bin/env python3
"""Writes the seed corpus of the initdevice fuzz target.

Usage: gen_initdevice_corpus.py <varnel_make_blob program> [corpus folder]

The sample blobs of every format come from varnel_make_blob (tests/run/support);
a few damaged variants are cut or patched from them here.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

make_blob = sys.argv[1]
out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "corpus", "initdevice")
os.makedirs(out, exist_ok=True)
with tempfile.TemporaryDirectory() as tmp:
    subprocess.check_call([make_blob, tmp])
    for fmt in ("20000", "30000", "40000"):
        shutil.copy(os.path.join(tmp, "blob_%s.bin" % fmt), os.path.join(out, "f%s.bin" % fmt))

f30000 = open(os.path.join(out, "f30000.bin"), "rb").read()
open(os.path.join(out, "prefix_only.bin"), "wb").write(f30000[:16])
open(os.path.join(out, "cut_container.bin"), "wb").write(f30000[: len(f30000) // 2])
f20000 = bytearray(open(os.path.join(out, "f20000.bin"), "rb").read())
container_length = struct.unpack_from("<I", f20000, 8)[0]
struct.pack_into("<I", f20000, 16 + container_length, 5)   # more names than the trailer holds
open(os.path.join(out, "trailer_count.bin"), "wb").write(bytes(f20000))
