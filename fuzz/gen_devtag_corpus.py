#!/usr/bin/env python3
"""Writes the seed corpora of the section container and property block fuzz
targets (fuzz/corpus/devserialize, fuzz/corpus/propertyblock)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def u32(*values):
    return b"".join(struct.pack("<I", v) for v in values)


def container(sections):
    """sections: list of (id, payload); written in ascending id order."""
    body = b""
    table = []
    for sid, payload in sorted(sections, key=lambda s: s[0]):
        table.append((sid, 20 + len(body), len(payload)))
        body += payload
    table_offset = 20 + len(body)
    total = table_offset + 12 * len(table)
    return u32(40000, total, 0, len(table), table_offset) + body + b"".join(u32(*d) for d in table)


def record(vtype, version, name, value):
    return u32(16 + len(name) + len(value), vtype, version, 16 + len(name)) + name + value


def block(records, guard=50000, encoding=1):
    header_size = 20 if guard == 40000 else 32
    body = b""
    offsets = []
    for r in records:
        offsets.append(header_size + len(body))
        body += r
    table = header_size + len(body)
    total = table + 4 * len(records)
    head = u32(guard, len(records), total, 0, table)
    if header_size == 32:
        head += u32(encoding, 0, 0)
    return head + body + u32(*offsets)


def write(folder, name, data):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


DELAY = "通讯等待时间"
IP = "IP地址"
SECURE = "HMI安全通信"

# Section containers.
write("devserialize", "empty", container([]))
write("devserialize", "three_sections", container([(0xFFFF, b"tree"), (1, b"props"), (99, u32(30000))]))
write("devserialize", "empty_section", container([(9, b""), (10, b"PLC_1")]))
nested = container([(1, u32(20000)), (2, u32(1)), (3, b"types"), (4, b"addrs")])
write("devserialize", "nested", container([(0xFFFF, nested), (0xFFFE, u32(1, 0))]))
dup = u32(40000, 20 + 5 + 24, 0, 2, 25) + b"AAABB" + u32(5, 20, 3, 5, 23, 2)
write("devserialize", "duplicate_ids", dup)
write("devserialize", "bad_table", u32(40000, 32, 0, 0x15555556, 0x18) + u32(1, 20, 4))
write("devserialize", "descriptor_outside", u32(40000, 36, 0, 1, 24) + b"data" + u32(1, 1000, 4))

# Property blocks.
write("propertyblock", "example", block([record(0, 20000, b"abc", u32(102))]))
write("propertyblock", "empty", block([]))
seven = [
    record(0, 20000, DELAY.encode(), u32(250)),
    record(0, 20000, "机架号[Rack]".encode(), u32(0)),
    record(0, 20000, "槽号[Slot]".encode(), u32(1)),
    record(3, 20000, IP.encode(), b"10.0.0.7"),
    record(0, 20000, "端口号".encode(), u32(102)),
    record(3, 20000, "PLC密码".encode(), b"secret"),
    record(4, 20000, SECURE.encode(), u32(1)),
]
write("propertyblock", "seven", block(seven))
write("propertyblock", "gb40000", block([
    record(0, 20000, DELAY.encode("gb18030"), u32(300)),
    record(3, 20000, IP.encode("gb18030"), "地址".encode("gb18030")),
], guard=40000))
write("propertyblock", "mixed_types", block([
    record(2, 20000, b"abc", struct.pack("<d", 250.0)),
    record(1, 20000, b"abc", u32(0xFFFFFFFB)),
    record(3, 20000, b"abc", b"300"),
    record(5, 20000, b"abc", u32(1)),
    record(0, 19999, b"abc", u32(5)),
]))
write("propertyblock", "wrapping_count", block([record(0, 20000, b"abc", u32(1))])[:4] + u32(0x40000001)
      + block([record(0, 20000, b"abc", u32(1))])[8:])
