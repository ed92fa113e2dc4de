#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora and the reproducers of faults found by fuzzing.

Each input is the target's choice byte and then the files of one folder, separated by "@@@@"
(see FuzzSupport.h). Run from this folder; the files it writes are checked in.
"""
import os
import struct

SEP = b"@@@@"


def mbf(value):
    bits = struct.unpack("<I", struct.pack("<f", value))[0]
    if value == 0:
        return b"\0\0\0\0"
    exponent = (bits >> 23) & 0xFF
    mantissa = bits & 0x7FFFFF
    return bytes([mantissa & 0xFF, (mantissa >> 8) & 0xFF,
                  ((bits >> 31) << 7) | (mantissa >> 16), exponent + 2])


def le16(v):
    return struct.pack("<H", v & 0xFFFF)


def le32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def pad(text, size, fill=b" "):
    return text[:size].ljust(size, fill)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def case(target, kind, name, choice, parts):
    write(os.path.join(kind, target, name), bytes([choice]) + SEP.join(parts))


def plain(target, kind, name, data):
    write(os.path.join(kind, target, name), data)


# ---- master files ----
def master_entry(number, fields, name, first, last, periodicity, interval, symbol):
    e = bytearray(53)
    e[0] = number
    e[3] = 4 * fields
    e[4] = fields
    e[7:23] = pad(name, 16)
    e[25:29] = mbf(first)
    e[29:33] = mbf(last)
    e[33] = ord(periodicity)
    e[34] = interval
    e[36:50] = pad(symbol, 14)
    return bytes(e)


def master(entries):
    return le16(len(entries)) + bytes(51) + b"".join(entries)


def data_file(fields, rows):
    out = bytearray(4 * fields)
    out[2:4] = le16(len(rows) + 1)
    for row in rows:
        for c in range(fields):
            out += mbf(row[c] if c < len(row) else 0)
    return bytes(out)


daily = [[980102, 10, 12, 9, 11, 500, 7], [980105, 11, 13, 10, 12.5, 600, 8]]
intraday = [[980102, 93000, 10, 12, 9, 11, 500], [980102, 93500, 11, 13, 10, 12.5, 600]]
ms = master([master_entry(1, 7, b"DAILY", 980102, 980105, "D", 0, b"DAY"),
             master_entry(2, 7, b"INTRADAY", 980102, 980102, "I", 5, b"INT")])
emaster = le16(1) + bytes(190)
e = bytearray(192)
e[2] = 1
e[6] = 7
e[7] = 0x7F
e[11:25] = pad(b"DAY", 14)
e[139:192] = pad(b"A daily security with a long name", 53)
emaster += bytes(e)
xmaster = bytearray(150)
xmaster[2:4] = b"XM"
xmaster[10:12] = le16(1)
x = bytearray(150)
x[1:16] = pad(b"HIGH", 15)
x[16:62] = pad(b"A security above 255", 46)
x[62] = ord("D")
x[65:67] = le16(256)
x[70] = 0x7F
x[108:112] = le32(19980102)
x[116:120] = le32(19980105)
xmaster = bytes(xmaster) + bytes(x)
for choice, name in ((0, "ms"), (1, "ct"), (7, "ct-lower-case")):
    case("md_metastock", "corpus", name, choice,
         [ms, data_file(7, daily), data_file(7, intraday)])
case("md_metastock", "corpus", "msfl", 3,
     [ms, emaster, xmaster, data_file(7, daily), data_file(7, intraday), data_file(7, daily)])
# Faults: a date of 1e20 in the date column, times of 1e20 and 2e13 in an intraday file, and a
# time of 3e8 read through the file library.
case("md_metastock", "reproducers", "ms-date-1e20", 0,
     [ms, data_file(7, [[1e20, 10, 12, 9, 11, 500, 7]]), data_file(7, intraday)])
case("md_metastock", "reproducers", "ct-times-1e20-2e13", 1,
     [ms, data_file(7, daily),
      data_file(7, [[980102, 1e20, 10, 12, 9, 11, 500], [980102, 2e13, 10, 12, 9, 11, 500]])])
case("md_metastock", "reproducers", "msfl-time-3e8", 3,
     [ms, b"", b"", data_file(7, daily), data_file(7, [[980102, 3e8, 10, 12, 9, 11, 500]])])

# ---- CSI ----
def qrecord(name, periodicity, code, symbol, in_use=b"0"):
    r = bytearray(b" " * 64)
    r[4:24] = pad(name, 20)
    r[24] = ord(periodicity)
    r[29:31] = code
    r[45:51] = pad(symbol, 6)
    r[51:52] = in_use
    return bytes(r)


def csi_header(count, highest, first, last):
    return mbf(0) + mbf(count) + mbf(highest) + mbf(0) + mbf(first) + mbf(last) + bytes(8)


def csi_record(date, kind, price):
    r = bytearray(32)
    r[0:4] = mbf(date)
    r[4] = kind
    for i in range(4):
        r[5 + 2 * i:7 + 2 * i] = le16(price + i)
    r[17:20] = bytes([3, 2, 1])
    r[20:23] = bytes([5, 0, 0])
    return bytes(r)


qmaster = qrecord(b"ALPHA", "D", b"-2", b"ALPHA") + qrecord(b"BETA", "W", b" 2", b"BETA") + \
    b"9999" + b" " * 60
case("md_csi", "corpus", "two", 0,
     [qmaster, csi_header(3, 123.25, 980102, 980106) + csi_record(980102, 1, 12304) +
      csi_record(980105, 1, 12308), csi_header(2, 1, 980102, 980102) + csi_record(980102, 1, 100)])
case("md_csi", "reproducers", "header-dates-1e20", 0,
     [qmaster, csi_header(2, 1, 1e20, 1e20) + csi_record(980102, 1, 12304)])

# ---- AIQ and TC ----
def ndx_header(description, version, byte26):
    h = bytearray(pad(description, 22) + bytes(26))
    h[24:26] = le16(version)
    h[26] = byte26
    return bytes(h)


def ndx_record(fields):
    return b"".join(mbf(f) for f in fields)


tc = ndx_header(b"APPLE", 213, 7) + ndx_record([980102, 12, 9, 11, 500, 10, 7]) + \
    ndx_record([980105, 13, 10, 12, 600, 11, 8])
case("md_aiq_tc", "corpus", "tc", 1, [tc, ndx_header(b"IBM", 212, 0)])
case("md_aiq_tc", "reproducers", "tc-date-1e20", 1,
     [ndx_header(b"FAR", 213, 6) + ndx_record([1e20, 5, 3, 4, 1, 4])])
aiq = bytearray(1024)
aiq[0:8] = pad(b"SP", 8, b"\0")
case("md_aiq_tc", "corpus", "aiq", 0, [bytes(aiq), le32(20030704) + le32(20031225)])


def by_length(target, name, choice, parts):
    """One input per way the target reads an item in part (picked by the input's length mod 3),
    each lengthened by a last part that names no file."""
    for way, label in enumerate(["last-bars", "from-date", "first-bars"]):
        data = bytes([choice]) + SEP.join(parts) + SEP
        data += b"x" * ((way - len(data)) % 3)
        write(os.path.join("corpus", target, name + "-" + label), data)


# A week of 'I' records from Monday 1998-01-05 (day 6580) to its Sunday, one of them empty.
week = bytearray(512)
week[0:8] = pad(b"SP", 8, b"\0")
week[8:43] = pad(b"S&P 500 INDEX", 35, b"\0")
week[44:46] = b"ID"
week[72:78] = le16(6580) + le16(6586) + le16(6586)
records = b"".join(le32(o) + le32(h) + le32(l) + le32(c) + le32(v) for o, h, l, c, v in
                   [(100, 104, 99, 103, 12), (103, 105, 101, 102, 9), (0, 0, 0, 0, 0),
                    (102, 108, 102, 107, 30), (107, 107, 95, 96, 41)])
by_length("md_aiq_tc", "aiq-week", 0, [bytes(week) + bytes(512) + records, b""])
by_length("md_aiq_tc", "tc", 1, [tc, ndx_header(b"IBM", 212, 0)])

# ---- DJ, ES, FS, MT, TT ----
def es_record(date, o, h, l, c, v, last):
    return struct.pack("<iffffii", date, o, h, l, c, v, last)


def mt_line(code, description, at48, at52=b""):
    line = pad(code + b" " + description, 46) + b"9" + at48
    if at52:
        line = pad(line, 51) + at52
    return line


clz99 = bytes.fromhex(
    "4118 0000CC41 0000D041 0000C841 0000CE41 00007A44 00000040"
    "4418 0000CC41 0000D841 0000C841 0000CE41 00007A44 00000040".replace(" ", ""))
case("md_djesfsmttt", "corpus", "mt", 3, [mt_line(b"CL", b"Crude Oil", b"-1") + b"\r\n", clz99])
case("md_djesfsmttt", "reproducers", "mt-code-lowest", 3,
     [mt_line(b"CL", b"Crude Oil", b"-9223372036854775808") + b"\r\n", clz99])
es = es_record(20000103, 1204, 1208, 1200, 1204, 1, 0) + es_record(20000104, 1205, 1209, 1201, 1205, 2, 0)
case("md_djesfsmttt", "corpus", "es", 1,
     [b"", b"\"ES\",Emini,b,c,d,-2,x\r\n", es, es_record(20000124, 1300, 1300, 1300, 1300, 7, 930)])
case("md_djesfsmttt", "reproducers", "es-code-lowest", 1,
     [b"", b"\"ES\",Emini,b,c,d,-2147483648,x\r\n", es])
tt = struct.pack("<hhhhhhhh", 2, 0, 0, 0, 0, 0, 0, 0) + struct.pack("<Hhhhhhhh", 36528, 100, 110, 90, 105, 7, 3, 0)
case("md_djesfsmttt", "corpus", "tt", 4, [tt])
case("md_djesfsmttt", "corpus", "dj", 0, [b"DJIA1TR\0" + bytes(24), struct.pack("<Hffff", 36528, 1, 2, 3, 4)])
case("md_djesfsmttt", "corpus", "fs", 2, [bytes(64), bytes(32)])

# ---- GT ----
def gt_header(first, last, price_code=2, day=(930, 1615), evening=(0, 0)):
    h = bytearray(146)
    h[90:94] = le32(first)
    h[94:98] = le32(last)
    h[128:130] = le16(day[0])
    h[130:132] = le16(day[1])
    h[132:134] = le16(evening[0])
    h[134:136] = le16(evening[1])
    h[138:140] = le16(price_code)
    return bytes(h)


def gt_ticks(ticks):
    return b"".join(struct.pack("<iifi", d, t, p, v) for d, t, p, v in ticks)


ticks = gt_ticks([(20240102, 93000, 10050, 100), (20240102, 100000, 10075, 50),
                  (20240102, 161500, 10000, 10), (20240103, 93100, 10100, 7)])
case("md_gt", "corpus", "one-file", 0x24, [gt_header(20240102, 20240103) + ticks])
case("md_gt", "corpus", "two-files", 0x25,
     [gt_header(103, 104) + gt_ticks([(103, 93000, 10, 1)]),
      gt_header(991230, 991231) + gt_ticks([(991230, 93000, 9, 1)])])
case("md_gt", "reproducers", "last-date-largest", 0x24,
     [gt_header(20240102, 2147483647) + gt_ticks([(20240102, 93000, 10, 1)])])
case("md_gt", "reproducers", "last-date-early-year", 0x24,
     [gt_header(6750208, 16991231) + gt_ticks([(6750208, 93000, 10, 1)])])
case("md_gt", "reproducers", "short-header", 0x24, [gt_header(20240102, 20240103)[:100]])

# ---- chart server folder: chart lists, lists 1 and 2, securities, A, B, lacked methods ----
case("md_tc4", "corpus", "two-lists", 0x02,
     [b"7,My List\r\n\n0,Global Lists\n", b"A\nb\nNONE\n", b"B\r\n",
      b"101,A,Acme Corporation\n102,B,Bolt, Inc\n,x\n103\n",
      b"20240104,10.5,11,10.25,10.75,120000\n20240102,10,10.5,9.75,10.25,100000\n"
      b"990103,9,9.5,8.75,9.25,5\n",
      b"20240102,50,51,49.5,50.5,5000\nshort,line\n", b""])
case("md_tc4", "corpus", "symbols-and-odd-prices", 0x03,
     [b"1,One\n", b"A\n", b"", b"-2147483648,A,Minus\n2147483647,B,Max\n",
      b"99999999999,1e39,nan,-0,inf,-2147483648\n0,1,2,3,4,5\n-5,1,1,1,1,1\n", b""])
case("md_tc4", "corpus", "older-server", 0x02,
     [b"1,One\n", b"A\n", b"", b"1,A,Acme\n", b"20240102,1,2,0.5,1.5,10\n", b"", b"CompanyName\n"])

# ---- text ----
inf = open(os.path.join("..", "demo", "SP500.inf"), "rb").read()
txt = b"".join(open(os.path.join("..", "demo", "SP500.txt"), "rb").readlines()[:6])
case("md_text", "corpus", "txt", 0, [inf, txt])
case("md_text", "corpus", "can", 1, [b"ES,D\r\n20000103,1469.25,1478,1438.36,1455.22,931800\r\n"])
case("md_text", "corpus", "qlk", 5, [b"Date,Open,High,Low,Close\r\n01/03/2000,1,2,0.5,1.5\r\n"])
# Two-digit years; lines out of date order, a date written twice and a line that does not read.
case("md_text", "corpus", "txt-left-out", 0,
     [b"delimit = ,\r\nskip = 1\r\ndt = 1\r\nop = 2\r\nhi = 3\r\nlo = 4\r\ncl = 5\r\n"
      b"dtformat = MM_DD_YY\r\next = txt\r\n",
      b"Date,Open,High,Low,Close\r\n03/13/24,1,2,0.5,1.5\r\n03/15/24,1,2,0.5,1.5\r\n"
      b"03/14/24,1,2,0.5,1.5\r\n03/15/24,2,3,1,2\r\n03/xx/24,rubbish\r\n03/18/24,1,2,0.5,1.5\r\n"
      b"12/31/99,1,2,0.5,1.5\r\n03/19/27,1,2,0.5,1.5\r\n"])
# Days without trades before and after a day's real row, and a flat minute at the last close.
case("md_text", "corpus", "qlk-no-trade-rows", 5,
     [b"SP,D\r\nDate,x,O,H,L,C,V,OI\r\n01/05/2001,x,100,101,99,100.5,1,0\r\n"
      b"01/08/2001,x,0,0,0,0,0,0\r\n01/08/2001,x,101,102,100,101.5,2,0\r\n"
      b"01/08/2001,x,0,0,0,0,0,0\r\n01/09/2001,x,0,0,0,0,0,0\r\n"])
case("md_text", "corpus", "qlk-no-trade-minutes", 5,
     [b"SP,1,FormatCode=2\r\nDate,Time,O,H,L,C,V\r\n01/05/2001,09:31,0,0,0,0,3\r\n"
      b"01/05/2001,09:31,101,102,100,101.5,10\r\n01/05/2001,09:32,0,0,0,0,5\r\n"
      b"01/05/2001,09:32,101.5,103,101,102,7\r\n"])
# A minute without trades after a traded one, then the minute's traded line; two lines without
# trades of a minute that has none.
case("md_text", "corpus", "qlk-no-trade-then-real", 5,
     [b"SP,1,FormatCode=2\r\nDate,Time,O,H,L,C,V\r\n01/05/2001,09:30,100,101,99.5,100.5,3\r\n"
      b"01/05/2001,09:31,0,0,0,0,5\r\n01/05/2001,09:31,100.5,102,100,101.5,7\r\n"
      b"01/05/2001,09:32,0,0,0,0,5\r\n01/05/2001,09:32,0,0,0,0,6\r\n"
      b"01/05/2001,09:33,0,0,0,0,5\r\n"])
# Layouts of four-digit years given years of one and two digits.
case("md_text", "corpus", "txt-short-years", 0,
     [b"delimit = ,\r\nskip = 0\r\ndt = 1\r\ncl = 2\r\ndtformat = MM_DD_CCYY\r\next = txt\r\n",
      b"1/2/24,4500.5\r\n1/3/2024,4501\r\n1/4/5,4502\r\n12/31/99,4503\r\n1/5/024,4504\r\n"])
case("md_text", "corpus", "txt-short-fixed-dates", 0,
     [b"delimit = ,\r\nskip = 0\r\ndt = 1\r\ncl = 2\r\ndtformat = CCYYMMDD\r\next = txt\r\n",
      b"240102,4500.5\r\n20240103,4501\r\n40104,4502\r\n2024015,4503\r\n\"240116\",4504\r\n"])
# Closes alone, the format taken from them (no "cf").
case("md_text", "corpus", "txt-closes", 0,
     [b"delimit = ,\r\nskip = 1\r\ndt = 1\r\ncl = 2\r\ndtformat = MM_DD_CCYY\r\next = txt\r\n",
      b"Date,Close\r\n04/16/2020,2799.55\r\n04/17/2020,2874.56\r\n"])
# Highs and lows without closes.
case("md_text", "corpus", "txt-no-closes", 0,
     [b"delimit = ,\r\nskip = 1\r\ndt = 1\r\nhi = 2\r\nlo = 3\r\ndtformat = MM_DD_CCYY\r\n"
      b"ext = txt\r\n",
      b"Date,High,Low\r\n04/16/2020,2806.51,2761.54\r\n04/17/2020,2879.22,2830.88\r\n"])

# ---- the ASCII set-up's descriptors ----
plain("ascii_setup", "corpus", "pipe-ticks",
      b"delimit = |\r\ndt = 1\r\nop = 2\r\nhi = 3\r\nlo = 4\r\ncl = 5\r\n"
      b"dtformat = MM_DD_CCYY\r\next = prn\r\ncf = 2\r\nticks = 4\r\n")
plain("ascii_setup", "corpus", "as-written",
      b"delimit  = ,\r\nskip     = 0\r\ndt       = 1\r\nti       = 2\r\nop       = 3\r\n"
      b"hi       = 4\r\nlo       = 5\r\ncl       = 6\r\nvol      = 7\r\noi       = 0\r\n"
      b"dtformat = MM_DD_CCYY\r\ntiformat = HH_MM\r\next      = txt\r\ncf       = -5\r\n")
plain("ascii_setup", "corpus", "odd-values",
      b"DELIMIT=,;_\r\nskip = -2\r\ndt = 1200\r\ncl = 2\r\ndtformat = YYYMMDD\r\n"
      b"tiformat = N/A\r\nmin = 5\r\ncf = 2\r\nFormatCode = 99\r\next = a/b\r\n"
      b"delimit = x\r \r\n\r\nticks = 3\r\n")
plain("ascii_setup", "corpus", "unknown-lines",
      b"delimit = ,\r\n; from = MyVendor\r\ndt = 1\r\ncl = 2\r\nsource = MyVendor\r\n"
      b"dtformat = MM_DD_CCYY\r\nFormatCode = 2\r\nmin = 5\r\n\r\n# by hand\r\ncf = 3\r\n"
      b"FormatCode = 1\r\nticks = 4")

# ---- engines ----
plain("settings", "corpus", "sample", b"; settings\r\n[Sequence]\r\n  Charts =  57  \r\nQuoted=\"  a b  \"\r\n"
      b"Hex=$1F\r\n\r\n[Other]\r\nKey=other\r\n")
plain("desk_options", "corpus", "sets",
      b"[Time2Ratios]\r\nR1=1,0.382\r\nR2=0,1,618\r\nR3=1,\r\nWidth1=3\r\nColor1=255\r\n"
      b"ShowLabels=true\r\nUseInternal=True\r\n[GannOptions]\r\nR1=1,4x1\r\nR2=0,3.000x2.000\r\n"
      b"R3=1,1x0\r\nR4=\r\nR5=1,x\r\n[fibpriceretratios]\r\nShowLabels=5\r\nOption=Percent\r\n"
      b"[CDTimeCounts]\r\nR1=1,144\r\nR2=1,\r\n[RegressionOptions]\r\nUpperSDs=wide\r\n"
      b"LowerSDs=2,5\r\n[AndrewsOptions]\r\nUpperLineCnt=-3\r\nAutoSchiff=Yes\r\n"
      b"[TrendOptions]\r\nExtension=Both\r\n[CPP]\r\nBinSize=1e400\r\n")
plain("desk_options", "corpus", "huge-values",
      b"[Time2Ratios]\nR1=1,1e39\nR2=1,99999999999\nR3=1,-0\nR4=1,nan\n"
      b"[PricePctRatios]\nR1=0, 17.5\nWidth1=-2147483648\n[PTSquareOptions]\nDefine1x1=PricePerBar\n")
gann_set = (b"<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n  <set>\n"
            b"    <row selected=\"1\" value=\"4.000\" value1=\"1.000\" width=\"3\" color=\"255\"/>\n"
            b"    <!-- a comment -->text\n    <row selected=\"x\" value=\"1e400\" width=\"-1\"/>\n"
            b"    <row value1=\"2\" color=\"$FF\"/>\n  </set>\n</VX4>\n")
# The target does one job an input, picked by its length mod 3: 0 the set button, 1 the panel of
# two edits, 2 the panel of one; blank lines after the set bring it to the others.
plain("ratio_sets", "corpus", "gann", gann_set)
plain("ratio_sets", "corpus", "gann-two-edits", gann_set + b"\n")
plain("ratio_sets", "corpus", "gann-one-edit", gann_set + b"\n\n")
plain("ratio_sets", "corpus", "broken", b"<VX4><set><row selected=\"1\" value=\"0.618\"")
plain("study_options", "corpus", "defaults", b"[StudyOptions]\r\n")
plain("study_options", "corpus", "values",
      b"[StudyOptions]\nWRRLength=4\nWRRPct=25%\nGPTrend=1\nGPVXFLength=5\nGPScaler=0,35\n"
      b"DaySwingDegree=3\nNRLength=1\nHVRLong=20\nHVRShort1=2\nBOOMUseTrendRule=0\n"
      b"GPStoRSIChoice=2\nIDTCPrevBar=0\n180sFilter=1\n180sLength=5\nSOUPMinBars=1\n")
plain("study_options", "corpus", "wild-values",
      b"[StudyOptions]\nWRRLength=-2147483648\nEBRange=2147483647\nEBLength=-1\nGPScaler=nan\n"
      b"OSDTCScaler=1e39\n180sLength=99999999999\n180sFilter=1\nDaySwingDegree=-5\n"
      b"GPStoRSIChoice=7\nGPTrend=9\nLIZPct=-50\nIR8020Length=0\nHVRLong=0\nHVRShort1=-3\n"
      b"BOOMLength=0\nSLINGLength=\nGILength=2000000000\nSOUPLength=-7\nIDTCScaler=-0.0\n")
utf16 = "; Größe\r\n[Fenster]\r\nTitel=Größe € \U0001D11E\r\nBreite=10\r\n"
plain("settings", "corpus", "utf16-le", b"\xFF\xFE" + utf16.encode("utf-16-le") + b"\x00\xD8")
plain("settings", "corpus", "utf16-be", b"\xFE\xFF" + utf16.encode("utf-16-be") + b"\x00")
# Lines too long to read: a value and a header that names a section by blanks around it.
plain("settings", "corpus", "long-lines",
      b"[Other]\nKey=1\nBig=" + b"x" * 65536 + b"\n[Fuzz" + b" " * 65536 + b"]\nKey=2\n[Fuzz]\nA=b\n")
# Lines no reader takes: a key before the first section, a note, a second key and section of a
# name, a header without its "]" and the keys under it.
plain("settings", "corpus", "lines-not-read",
      b"early=1\n[Fuzz]\nKey=1\njust a note\nKEY=2\n[Other\nKey=3\n[fuzz]\nA=b\n")
plain("settings", "reproducers", "utf16-mark-after-utf8-mark", b"\xEF\xBB\xBF\xFF\xFE\n[S]\nk=1\n")
plain("settings", "reproducers", "two-byte-order-marks", b"\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=1\n[T]\nj=2\n")
packet = (b"<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
          b"<FIELD attrname=\"No\" fieldtype=\"i4\"/><FIELD attrname=\"Name\" fieldtype=\"string\" WIDTH=\"20\"/>"
          b"<FIELD attrname=\"Price\" fieldtype=\"r8\"/><FIELD attrname=\"On\" fieldtype=\"boolean\"/>"
          b"</FIELDS><PARAMS/></METADATA><ROWDATA>\n"
          b"<ROW No=\"1\" Name=\"caf&#233; &amp; &lt;bar&gt;\" Price=\"2.5\" On=\"TRUE\"/>\n"
          b"<ROW No=\"2\" Price=\"1e2\"/>\n</ROWDATA></DATAPACKET>\n")
plain("tables", "corpus", "sample", packet)
# What other programs say of a field and in PARAMS (kept), a row state (taken), a type's other spelling.
plain("tables", "corpus", "other-programs",
      b"<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"No\" fieldtype=\"i2\" required=\"true\"/>"
      b"<FIELD attrname=\"Name\" fieldtype=\"string.uni\" WIDTH=\"24\" SUBTYPE=\"Text &amp; more\"/>"
      b"<FIELD attrname=\"On\" fieldtype=\"boolean\" WIDTH=\"2\"/></FIELDS><PARAMS LCID=\"1033\" DEFAULT_ORDER=\"1\"/>"
      b"</METADATA><ROWDATA><ROW RowState=\"4\" No=\"1\" Name=\"Demo\"/><ROW No=\"2\" On=\"TRUE\"/>"
      b"</ROWDATA></DATAPACKET>")
plain("tables", "reproducers", "control-character-name",
      b"<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"&#1;\" fieldtype=\"string\" WIDTH=\"4\"/>"
      b"</FIELDS><PARAMS/></METADATA><ROWDATA><ROW/></ROWDATA></DATAPACKET>")
plain("tables", "reproducers", "control-character-value",
      b"<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"4\"/>"
      b"</FIELDS><PARAMS/></METADATA><ROWDATA><ROW A='&#1;\"'/></ROWDATA></DATAPACKET>")
# ---- the journal of a write in place (InPlaceJournal.h): NUL-ended fields, its own sum last ----
def fnv64(data, start=14695981039346656037):
    for b in data:
        start = ((start ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return start


def journal(target, old, old_bytes, new, new_bytes, supersedes=(), copy_whole=True):
    # What it says before the copy is made, then, once the copy is whole, its size and sum.
    fields = [b"vx in-place write 2", target, b"0", b"0", old, new, str(len(new_bytes)).encode(),
              b"%016x" % fnv64(new_bytes), str(len(supersedes)).encode()] + list(supersedes)
    text = b"".join(f + b"\0" for f in fields)
    text += b"%016x" % fnv64(text) + b"\0"
    if not copy_whole:
        return text
    text += b"".join(f + b"\0" for f in [b"copy whole", str(len(old_bytes)).encode(),
                                          b"%016x" % fnv64(old_bytes)])
    return text + b"%016x" % fnv64(text) + b"\0"


# The fuzz target lays out t.cds ("ab"), its copy as it was ("abc") and the save's new file ("abcd").
whole = journal(b"t.cds", b"t.cds.old-20240305-101112", b"abc", b".t.cds.vxsave-Abc123", b"abcd")
plain("save_journal", "corpus", "cut", whole)
plain("save_journal", "corpus", "new-version-lost",
      journal(b"t.cds", b"t.cds.old-20240305-101112", b"abc", b".t.cds.vxsave-Gone12", b"abcde"))
plain("save_journal", "corpus", "supersedes",
      journal(b"t.cds", b"t.cds.old-20240305-101112", b"abc", b".t.cds.vxsave-Abc123", b"abcd",
              [b".t.cds.vxjournal-Old123"]))
plain("save_journal", "corpus", "cut-short", whole[:-9])
plain("save_journal", "corpus", "copy-not-whole",
      journal(b"t.cds", b"t.cds.old-20240305-101112", b"abc", b".t.cds.vxsave-Abc123", b"abcd",
              copy_whole=False))
case("calendar", "corpus", "hours-and-holidays", 0,
     [b"=  {[09:30,16:15,1]}\r\n20030101X{[09:30,16:00,1]}\r\n20030704H\r\n"
      b"20031126P{[09:30,14:00,1]}\r\n:cqg:ES#*,DTN:SP\r\n=  {[08:00,15:00,1]}{[17:00,07:00,2]}\r\n:CT:ES\r\n",
      b"20030704\r\n20021225\r\n20030101 New Year\r\n"])
plain("xml_state", "corpus", "state",
      b"<chart><state barType=\"3\" showBars=\"0\" showSwings=\"1\" showMarker=\"0\" indicatorsTabbed=\"1\" "
      b"thickBars=\"1\" cd=\"1\"/><state barType=\"99\" cd=\"x\"/></chart>")
plain("xml_swings", "corpus", "automatic",
      b"<chartbox><swings degreeCount=\"6\" length=\"12\" visible1=\"1\" minBars1=\"3\" "
      b"factor1=\"2.5\" visible2=\"0\" factor2=\"4,25\" hasPrimary=\"1\" primaryId=\"-1\" "
      b"hasReference=\"1\" referenceId=\"-1\" primaryDegree=\"3\" referenceDegree=\"2\"/>"
      b"</chartbox>")
plain("xml_swings", "corpus", "counts",
      b"<a><swings degreeCount=\"100000\" primaryDegree=\"-2147483648\"/>"
      b"<swings degreeCount=\"-3\" referenceDegree=\"1\"/><swings primaryId=\"5\" "
      b"referenceId=\"0\" factor1=\"1e400\"/></a>")
plain("xml_timeband", "corpus", "bands",
      b"<timeStudies><rsi length=\"14\"><timeBand time=\"1/2/2024 9:30:00 AM\" prevTime=\"10/1/2023\" "
      b"isHigh=\"1\" topLeft=\"3\" topRight=\"8\" bottomLeft=\"-2\" bottomRight=\"5\" name=\"ES, daily\"/>"
      b"</rsi><macd><timeBand time=\"2024-01-02T09:30:00\" prevTime=\"30.12.2023\" topRight=\"4\"/>"
      b"</macd><vol><note/><timeBand/></vol></timeStudies>")
plain("xml_timeband", "corpus", "extremes",
      b"<a><timeBand time=\"12/31/9999 11:59:59 PM\" prevTime=\"1e300\" topLeft=\"-2147483648\" "
      b"topRight=\"2147483647\" bottomLeft=\"99999999999\" name=\"&#10;x\"/><timeBand time=\"\"/></a>")
plain("xml_wavebands", "corpus", "bands",
      b"<chartbox><waveBands><band0 selected=\"1\" color0=\"16776960\" pSelected0=\"1\"/>"
      b"<band1 selected=\"1\" color0=\"65535\" pSelected0=\"1\" color1=\"255\" pSelected1=\"0\" "
      b"color2=\"16711935\" pSelected2=\"1\"/><band3 selected=\"1\"/><band4 selected=\"0\" "
      b"color2=\"-1\"/></waveBands></chartbox>")
plain("xml_wavebands", "corpus", "odd",
      b"<waveBands><band0 selected=\"x\" color0=\"1e99\" pSelected0=\"-7\"/><band5 selected=\"1\"/>"
      b"<band2>text<band2 selected=\"1\"/></band2></waveBands>")

plain("xml_objects", "corpus", "every-class", open("../demo/objects-sample.xml", "rb").read())
plain("xml_objects", "corpus", "damaged",
      b"<lineSet><trend width='2147483647' extension='2' time1='2/30/2024' price1='1e40' "
      b"time2='13/13/99' price2='nan'/><text fontSize='-2147483648' textWidth='2147483647' "
      b"textHeight='-5' textLines='a&#13;&#10;b&#13;c'/><pivotLabel text='\xc3\xa9\xc3\xa9"
      b"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9'/>"
      b"<barLabelSet><price/><barLabel labelType='6' showDate='x'/></barLabelSet>"
      b"<regressionSet><trend time1='1/1/1900'/></regressionSet><PTsqr ticks='300' "
      b"time1='1/3/2024' time2='1/3/2024'/><timeSet><time labelType='13' value='-1e30'/>"
      b"</timeSet><price labelType='30' value='3e38'/><unknown/></lineSet>")
plain("xml_objects", "corpus", "nested", b"<lineSet>" * 80 + b"<price/>" + b"</lineSet>" * 80)

# ---- swing tables of a root's db folder: Swings.cds, Pivots.cds, AutoSwings.cds ----
def datapacket(fields, rows):
    out = [b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<DATAPACKET Version="2.0">\n'
           b"<METADATA>\n<FIELDS>\n"]
    for name, kind in fields:
        width = b""
        if kind.startswith(b"string"):
            kind, width = b"string", b' WIDTH="' + kind[6:] + b'"'
        out.append(b'<FIELD attrname="' + name + b'" fieldtype="' + kind + b'"' + width + b"/>\n")
    out.append(b"</FIELDS>\n<PARAMS/>\n</METADATA>\n<ROWDATA>\n")
    for row in rows:
        out.append(b"<ROW" + b"".join(b" " + k + b'="' + v + b'"' for k, v in row) + b"/>\n")
    out.append(b"</ROWDATA>\n</DATAPACKET>\n")
    return b"".join(out)


SWINGS = [(b"SwingsNo", b"i4"), (b"Name", b"string45"), (b"ChartNo", b"i4"), (b"Type", b"string1"),
          (b"TriggerBars", b"i4"), (b"MinBars", b"i4"), (b"SwingPct", b"r8"), (b"UpdatePct", b"r8"),
          (b"UpdateMinBars", b"i4"), (b"UseCloses", b"boolean"), (b"isATR", b"boolean"),
          (b"ATRLength", b"i4"), (b"ATRFactor", b"r8")]
PIVOTS = [(b"SwingsNo", b"i4"), (b"BarNo", b"i4"), (b"Date", b"dateTime"), (b"Price", b"r8"),
          (b"Type", b"string1"), (b"PriceType", b"string1"), (b"High", b"r8"), (b"Low", b"r8"),
          (b"Open", b"r8"), (b"Close", b"r8")]
AUTO = [(b"scenarioNo", b"i4"), (b"DegreeCount", b"i4"), (b"ATRLength", b"i4")]
for n in range(1, 11):
    AUTO += [(b"MinBars%d" % n, b"i4"), (b"Factor%d" % n, b"r8"), (b"Visible%d" % n, b"boolean")]
AUTO += [(b"PrimaryDegree", b"i4"), (b"ReferenceDegree", b"i4")]


def swing_row(no, name, pct, update_bars, atr, length, factor, min_bars=b"2"):
    return [(b"SwingsNo", no), (b"Name", name), (b"ChartNo", b"1"), (b"Type", b"D"),
            (b"TriggerBars", b"2"), (b"MinBars", min_bars), (b"SwingPct", pct), (b"UpdatePct", b"1"),
            (b"UpdateMinBars", update_bars), (b"UseCloses", b"FALSE"), (b"isATR", atr),
            (b"ATRLength", length), (b"ATRFactor", factor)]


def pivot_row(no, bar, date, kind, price):
    return [(b"SwingsNo", no), (b"BarNo", bar), (b"Date", date), (b"Price", price), (b"Type", kind),
            (b"PriceType", kind), (b"High", price), (b"Low", price), (b"Open", price), (b"Close", price)]


def auto_row(no, count, primary, reference, factors):
    row = [(b"scenarioNo", no), (b"DegreeCount", count), (b"ATRLength", b"10")]
    for n, factor in enumerate(factors, 1):
        row += [(b"MinBars%d" % n, b"2"), (b"Factor%d" % n, factor), (b"Visible%d" % n, b"TRUE")]
    return row + [(b"PrimaryDegree", primary), (b"ReferenceDegree", reference)]


# The chart's 30 bars are dated 40001..40030; pivots before and after them are kept aside.
stored_swings = datapacket(SWINGS, [swing_row(b"1", b"Daily", b"5", b"2", b"FALSE", b"0", b"0"),
                                    swing_row(b"2", b"ATR", b"0", b"0", b"TRUE", b"10", b"2")])
stored_pivots = datapacket(PIVOTS, [pivot_row(b"1", b"0", b"39990", b"L", b"90"),
                                    pivot_row(b"1", b"3", b"40003", b"H", b"111"),
                                    pivot_row(b"1", b"6", b"40006", b"L", b"113"),
                                    pivot_row(b"1", b"10", b"40010", b"H", b"111"),
                                    pivot_row(b"1", b"30", b"40050", b"L", b"80"),
                                    pivot_row(b"2", b"4", b"40004", b"L", b"110"),
                                    pivot_row(b"2", b"6", b"40006.5", b"H", b"119")])
scenarios = datapacket(AUTO, [auto_row(b"1", b"3", b"1", b"2", [b"2", b"4", b"8"])])
case("swing_tables", "corpus", "stored", 0x19, [stored_swings, stored_pivots, scenarios])
case("swing_tables", "corpus", "damaged", 0x36,
     [datapacket(SWINGS, [swing_row(b"2", b"x", b"1e308", b"-7", b"FALSE", b"0", b"0", b"-5"),
                          swing_row(b"1", b"y", b"0", b"1", b"TRUE", b"2147483647", b"-1e300")]),
      datapacket(PIVOTS, [pivot_row(b"2", b"-1", b"-1e300", b"H", b"3e38"),
                          pivot_row(b"2", b"2", b"40002", b"H", b"-0"),
                          pivot_row(b"2", b"2", b"40002", b"X", b"0"),
                          pivot_row(b"1", b"9", b"1e300", b"L", b"1")]),
      datapacket(AUTO, [auto_row(b"3", b"99", b"-3", b"1", [b"0", b"-2", b"1e300"] * 4),
                        auto_row(b"2", b"2", b"7", b"5", [b"1", b"1"])])])
case("swing_tables", "reproducers", "scenario-reference-below-primary", 0x20,
     [b"", b"", datapacket(AUTO, [auto_row(b"2", b"2", b"7", b"5", [b"1", b"1"])])])
case("swing_tables", "corpus", "missing-fields", 0x15,
     [datapacket(SWINGS[:3], [[(b"SwingsNo", b"1")]]), datapacket(PIVOTS[:2], []),
      datapacket(AUTO[:3], [[(b"scenarioNo", b"1"), (b"DegreeCount", b"4")]])])

# ---- backups and workspace texts ----
import io
import zipfile


def zip_bytes(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 2, 3, 4, 6))
            info.external_attr = mode << 16
            info.create_system = 3
            z.writestr(info, data, zipfile.ZIP_DEFLATED)
    return out.getvalue()


backup = [("vxRestore.ini", b"[restore]\npath=/home/u/vx/\n", 0o100644),
          ("home/u/vx/db/Charts.cds", b"<DATAPACKET/>", 0o100644),
          ("home/u/vx/Groups/sub/x.vxw", b"<VX4/>", 0o100644),
          ("home/u/vx/alerts/alerts", b"\0\1\2", 0o100600)]
plain("restore", "corpus", "backup", zip_bytes(backup))
plain("restore", "corpus", "after-stub", b"\x7fELF stub bytes " * 8 + zip_bytes(backup))
plain("restore", "corpus", "escapes", zip_bytes([("../escape", b"x", 0o100644), ("/tmp/abs", b"x", 0o100644),
                                                 ("home/link", b"/etc/passwd", 0o120777),
                                                 ("home/dir/", b"", 0o040755)]))
plain("restore", "corpus", "no-ini", zip_bytes([("home/u/vx/VX.INI", b"[Open]\n", 0o100644)]))
# Entries through the links the target lays in its destination, with set-id and sticky modes.
plain("restore", "corpus", "through-links",
      zip_bytes([("vxRestore.ini", b"[restore]\npath=/in/\n", 0o100644),
                 ("out/x", b"x", 0o100644), ("abs/y", b"y", 0o100644), ("in/z", b"z", 0o104777),
                 ("in/dir/", b"", 0o041777), ("in/dir/w", b"w", 0o102664)]))
case("workspace_text", "corpus", "symbols", 0x02, [b"=QC:ABC\nAT&T \"x\"\nEUR/USD\nQC:\n<S&P>\tx"])
case("workspace_text", "corpus", "template", 0x01,
     [b"QC:ABC\nIBM", b"<?xml version=\"1.0\"?>\r\n<template>\r\n  <state barType=\"1\"/>\r\n</template>\r\n"])

# ---- chart windows and workspaces (chart 1 of the target's root: 120 daily bars from 2000) ----
CHARTBOX = (b'<chartbox firstVisibleBar="20" lastVisibleBar="90" topMargin="12" bottomMargin="9" '
            b'grid="1" freezeScale="1" freezeScaleMin="104.500" freezeScaleMax="180.250" live="0" '
            b'chartNumber="1" chartType="D" firstBar="1/10/2000" barCount="115" isTraining="0" '
            b'trainingLastBar="0" isSpread="0" spreadDir="" spreadFile="" spreadChartName="" '
            b'spreadVendor="" spreadOperation=" " spreadFactor1="1" spreadFactor2="1,5" '
            b'spreadFactor3="1" swings="atr" logScale="1">'
            b'<gentick isDay="1" isEvening="0" isBarsPerDay="0" bars="1" extendPct="90"/>'
            b'<waveBands><band2 selected="1"/></waveBands>'
            b'<swings degreeCount="2" length="10" visible1="1" minBars1="5" factor1="2" visible2="0" '
            b'minBars2="5" factor2="4" hasPrimary="1" primaryId="-1" hasReference="0" '
            b'referenceId="-1" primaryDegree="1" referenceDegree="-1"/>'
            b'<lineSet><trend time1="1/12/2000" price1="105" time2="2/20/2000" price2="140"/>'
            b'<price time1="1/12/2000" price1="120" time2="1/12/2000" price2="120"/></lineSet>'
            b'</chartbox>')
CHART = (b'<chart windowType="0" windowStatus="0" left="10" top="20" width="500" height="300" '
         b'userTitle="Gold" notes="n" id="42">' + CHARTBOX +
         b'<timeStudies><rsi/></timeStudies><indicators><ma/></indicators><cpp histogramNumber="3"/>'
         b'<update autoUpdate="0" frequency="30" interval="60"/>'
         b'<state barType="0" showBars="1" showSwings="1" showMarker="1" indicatorsTabbed="0" '
         b'thickBars="1" cd="1"/></chart>')
plain("chart_elements", "corpus", "every-field", CHART)
plain("chart_elements", "corpus", "indicator-panes",
      b'<chart>' + CHARTBOX +
      b'<timeStudies timeStudySize="1" selectedIndex="2"><rsi length="14" emaLength="9" '
      b'upperBand="70" lowerBand="30" drawRSI="1" drawEMA="1"><timeBand time="2/1/2000" '
      b'prevTime="1/20/2000" isHigh="1" topLeft="3" topRight="9" bottomLeft="-2" bottomRight="5" '
      b'name="Bull high"/></rsi><macd length1="5" length2="34" signalLength="5"/><storchRsi/>'
      b'<histogram histogramNumber="4"/><trz><zone/></trz><nothing/><adx/><vxf/><hvr/><vol/>'
      b'<di/></timeStudies><indicators><ma drawLine1="1" length1="13" offset1="-5"/>'
      b'<trma drawBand1="1"/><bollinger drawBand1="1" length1="21" std1="2"/><rsi/>'
      b'</indicators><state indicatorsTabbed="1"/></chart>')
plain("chart_elements", "corpus", "time-rhythm-zone",
      b'<chart>' + CHARTBOX +
      b'<timeStudies><trz retraceMin="36560" retraceMax="36600,5" retraceMedian="36580" '
      b'alternateMin="1e300" alternateMax="-5" alternateMedian="x"/><trz/></timeStudies></chart>')
plain("chart_elements", "corpus", "training",
      b'<chartbox chartNumber="1" isTraining="1" trainingLastBar="50" swings="manual"/>')
plain("chart_elements", "corpus", "live-allowed",
      b'\t<chart><chartbox live="1" symbol="ES" interval="5" chartType="I" barCount="100"/></chart>')
plain("chart_elements", "corpus", "damaged",
      b'<chart left="2147483647" top="-2147483648" width="99999999" height="-5">'
      b'<chartbox chartNumber="1" firstBar="13/45/2000x" topMargin="-99999" bottomMargin="x" '
      b'firstVisibleBar="2000000000" lastVisibleBar="-3" spreadFactor1="nan" freezeScaleMin="1e40">'
      b'<gentick bars="-1" extendPct="100000"/><lineSet><lineSet/></lineSet></chartbox>'
      b'<update frequency="0" interval="-1"/></chart>')
WS_HEAD = b'<?xml version="1.0"?>\n<VX4 version="4.01">\n'
WORKSPACES = {}
WORKSPACES["saved"] = (
      WS_HEAD + b'<Workspace lastBars="1" pdl="1" dpl="0" selectedIndex="1">' + CHART + CHART +
      b'<quoteList windowType="1" windowStatus="0" left="5" top="5" width="300" height="200" '
      b'userTitle="Quotes"/><alertGrid windowType="3" userTitle="Alerts"/></Workspace></VX4>\n')
WORKSPACES["batch"] = (
      b'<?xml version="1.0"?> \r\n<VX4 version="4.01"> \r\n'
      b'  <Workspace lastBars="1" pdl="0" dpl="0"> \r\n'
      b'    <chart windowType="0" windowStatus="2">\r\n'
      b'      <chartbox live="0" chartNumber="1">\r\n      </chartbox>\r\n      \r\n'
      b'    </chart>\r\n  </Workspace> \r\n</VX4>\r\n')
WORKSPACES["odd-children"] = (
      WS_HEAD + b'<Workspace selectedIndex="99"><alertGrid/><!-- c --><chart><chartbox '
      b'chartNumber="1"/></chart>text<Chart/><alertGrid/><chart><chartbox chartNumber="7"/>'
      b'</chart><chart/></Workspace></VX4>')
WORKSPACES["not-xml"] = b'<VX4><Workspace><chart>'
WORKSPACES["long-title"] = (
      WS_HEAD + b'<Workspace><quoteList userTitle="' + b'\xc3\xa9' * 700 + b'"/>' + CHART +
      b'</Workspace></VX4>\n')
# The reader alone, and the main window's open, save and open again.
for target in ("workspace_reader", "workspace_windows"):
    for name, data in WORKSPACES.items():
        plain(target, "corpus", name, data)
# Chart templates loaded onto an open chart window, as the window saves them and otherwise.
TPL_HEAD = b'<?xml version="1.0"?>\n<template>\n'
plain("chart_template", "corpus", "saved",
      TPL_HEAD + b'<timeStudies timeStudySize="1" selectedIndex="1"><rsi length="14" '
      b'emaLength="9" upperBand="70" lowerBand="30" drawRSI="1" drawEMA="1"/>'
      b'<macd length1="5" length2="34" signalLength="5"/></timeStudies>\n<indicators>'
      b'<ma drawLine1="1" length1="13" offset1="-5"/><bollinger drawBand1="1" length1="21" '
      b'std1="2"/></indicators>\n<state barType="0" showBars="1" showSwings="1" showMarker="1" '
      b'indicatorsTabbed="1" thickBars="1" cd="1"/>\n</template>\n')
plain("chart_template", "corpus", "state-only",
      TPL_HEAD + b'  <state barType="1"/>\r\n</template>\r\n')
plain("chart_template", "corpus", "panes",
      b'<template><timeStudies><storchRsi/><histogram histogramNumber="4"/><trz><zone/></trz>'
      b'<nothing/><adx/><vxf/><hvr/><vol/><di/></timeStudies><indicators><trma drawBand1="1"/>'
      b'<rsi/></indicators></template>')
plain("chart_template", "corpus", "damaged",
      b'<chart><timeStudies selectedIndex="-7" timeStudySize="99999"><rsi length="-1" '
      b'upperBand="nan"/><timeStudies/></timeStudies><indicators><ma length1="2147483647" '
      b'offset1="-2147483648"/></indicators><state barType="9" indicatorsTabbed="x"/>'
      b'<state barType="0"/></chart>')
plain("chart_template", "corpus", "not-xml", b"<template><state barType='3'>")

# ---- grid text: set files, the time-band table, exports ----
plain("grid_csv", "corpus", "timeband",
      b'"Acme, Inc.",1/3/2017,3,5,8,13,2,3,5,8,1,2,3,4,x,6,7,8\r\n'
      b'0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\nNQ,"",21,34,55,89,0,0,0,0,0,0,0,0,0,0,0,0\r\n')
plain("grid_csv", "corpus", "semicolons",
      b'Ratio;Weight;Type\r\n0,618;2;"A;B"\r\n1,0;"";"say ""hi"""\r\n')
plain("grid_csv", "corpus", "ragged-tabs",
      b'a\tb\tc\nd\n\n"two\r\nlines"\te\r"open')

# ---- projection sets and date files ----
plain("projection_sets", "corpus", "tcr",
      b'TCR,Ratio,Dist,TR.1,TR.3,TR.5,ATP1,ATP.2,C:C,C,C:DC,DC:C\r\n'
      b'1,1.000,4,2,1,1,3,0,1,1,1,1\r\n2,"0,618",2,1,0,0,1,1,0,0,0,0\r\n3,-1.5,3,1,1,1,1,1,1,1,1,1\r\n'
      b'4,"",0,0,0,0,0,0,0,0,0,0\r\n')
plain("projection_sets", "corpus", "counts-semicolons",
      b'CD;Count;Dist;P7;P6;P5;P4;P3;P2;P1\r\n1;13;4;1;1;1;1;1;1;2\r\n2;x;2;1;0;0;0;0;0;1\r\n'
      b'3;30;1;0;0;0;0;0;0;9\r\n')
plain("projection_sets", "corpus", "blitz",
      b'BLR,Ratio,Dist,BL Pairs,BL Alt2,BL Alt1\r\n1,0.618,4,1,2,3\r\n2,1.618,2,1,1,1\r\n')
# A ratio past what a float holds (infinite), a count past any bar number, a weight whose
# score passes what a row holds.
plain("projection_sets", "reproducers", "ratio-past-a-float", b"h\nx,1e39,1,1\n")
plain("projection_sets", "reproducers", "count-past-a-bar", b"h\nx,1e20,1,1\n")
plain("projection_sets", "reproducers", "weight-past-a-score", b"h\nx,1,1,999999999\n")
# The quote server's data file: a line of form feeds alone.
case("quote_server", "reproducers", "form-feeds-line", 0, [b"\f\f"])
plain("date_files", "corpus", "picture",
      b"' full moons\r\n\r\nmm/dd/yyyy  US\r\n01/15/2024, Full moon\r\n"
      b"13/40/2024 nonsense\r\n2/29/2023\tno leap day\r\n12/31/99 a two-digit year "
      b"with a label much longer than twenty-four characters\r\n")
plain("date_files", "corpus", "plain",
      b"2024-01-15 ISO\n1/2/2024,US\n15.01.2024 locale\n\n'comment\n")
plain("date_files", "corpus", "names",
      b"dd-mmm-yy\n15-Jan-24 x\n1-SEPTEMBER-2024 y\n3-Foo-24 z\n")

# ---- formulas: definitions, clause templates, formula files, formula lists ----
case("formula_definitions", "corpus", "f5-rows", 1, [
    b"CL>OP+1", b"(CL > OP) AND (VO > 1000)", b"2*3-(1+1)", b"7 Mod 0", b"Sum(Close,3,1)",
    b"HST(CL,3)", b"TurnUp(CL,1)", b"PCTRange(Close)", b"BARNUMBER(12/27/2005)",
    b"(12/31/2005+10:30AM)", b"TI >= 9:32", b"CL(Yesterday)", b"1.2.3 + -.5", b"CLOSE+HLC"])
case("formula_definitions", "corpus", "names", 0xFF, [
    b"Fast = MA!(3,Close)", b"Sig = Fast - CL", b"Fast(1)", b"B = 1", b"A = B + 1", b"B = A",
    b"A = A + 1", b"x = MA(3,Close)", b"Close2 = 1", b"CLOSE+1", b"y = Fast#"])
case("formula_definitions", "corpus", "errors", 3, [
    b"CL OP", b"(CL > OP", b"CL >", b"CL > -OP", b"CL > ()", b"CL(1", b"Sum(Close,,1)",
    b"CL > 1,2", b"MAOSC(3,Close,2,3,0)", b"13/45/2005", b"25:00", b"-CL", b")CL("])
case("formula_definitions", "corpus", "indicators", 1, [
    b"MACrossover(Up,2,Close,0,3,Close,0,0)", b"StocKDCrossover(Signed,3,2,2,20,80,3,0)",
    b"B = BOLU!(3,2,Close,0)", b"B(1) > BOLL(3,2,HLC,0,0)", b"RSIMA(2,2,0)", b"RD(1,0)",
    b"VXOSCCrossover1(Either,2,2,1,1,Raw,Avg1,0,0,1,0)", b"MACDHisto(HL,2,3,2,0,0)",
    b"KELTU(2,3,0,2,0) - KELTL(2,3,0,2,0)"])
case("formula_definitions", "corpus", "bounds", 1, [
    b"A0 = CL"] + [b"A%d = A%d + A%d" % (i, i - 1, i - 1) for i in range(1, 41)] + [
    b"HST(A40,3) + A40", b"Abs(" * 257 + b"CL" + b")" * 257, b"1" + b"/1" * 200,
    b"12/31/2005/2", b"1:2:3:4:5:6"])
T = lambda kind, value, extra=b"": b"\x01" + bytes([kind]) + value + b"\x08" + extra + b"\x02"
plain("formula_templates", "corpus", "price-line",
      T(4, b"bar(") + T(5, b"close") + T(4, b")") + T(7, b" > ") + T(6, b"1.2345", b"4"))
plain("formula_templates", "corpus", "every-kind",
      T(3, b"HH(20,1)", b"high") + T(9, b"12/31/2005 10:30AM", b"T") + T(10, b"time", b"T") +
      T(11, b"1.20\x0f1.30\x0f<\x0f<=", b"4") + T(12, b"12/1/2005\x0f12/31/2005\x0f<\x0f<", b"F") +
      T(13, b"12/1/2005\x0f12/31/2005\x0fF\x0f1.2000\x0f1.3000\x0f4") + T(16, b"") +
      T(17, b"20", b"1") + T(18, b"hlc", b"E") + T(20, b"2") + T(21, b"1,5", b"0") +
      T(22, b"Up", b"Either;0,Up;1,Dn;2") + b"\x13" + T(8, b"x"))
# Prices a chart cannot show, or none at all: each template is refused with the reason.
plain("formula_templates", "corpus", "refused-prices",
      T(6, b"99999999999999999999", b"2") + T(6, b"0.001", b"2") + T(6, b"12x", b"-5") +
      T(11, b"1.20\x0f3/0\x0f<\x0f<=", b"-8") + T(6, b"-12 16", b"-5") +
      T(13, b"12/1/2005\x0f12/31/2005\x0fF\x0f0\x0f1e10\x0f4"))
plain("formula_templates", "corpus", "nested", b"\x01\x03a\x01\x02b\x08c\x02\x02\x01\x07")
case("formula_files", "corpus", "breakout", 2, [
    b"// 20-bar breakout\r\nHi20: HH(2, 1)\r\nBreakout: CL > Hi20\r\n",
    b"A: Breakout + 1 // v2: x\n", b"b: DT > 0\nAND TI > 9:30\n"])
case("formula_files", "corpus", "mutual", 0, [b"A: b + 1\n", b"b: A + 1\n", b":\n:\n", b""])
case("formula_files", "corpus", "series", 1, [
    b"Fast: MA!(3,Close)\r\nRise: Fast - Fast(1)\r\n", b"Up: Rise(1) + BOLU!(2,2,Close,0)\n"])
plain("formula_lists", "corpus", "two-groups",
      b'<?xml version="1.0"?>\n<VX4 version="4.01">\n  <formulas>\n'
      b'    <formula caption="Breakout" hint="h" menuGroup="Trend" syntaxFormula="&#1;&#3;CL&gt;HH(20,1)&#8;x&#2;&#19;" comment="c"/>\n'
      b'    <formula caption="Down" hint="" menuGroup="TREND" syntaxFormula="s" comment=""/>\n'
      b'    <formula caption="NoSyntax"/><!-- note -->\n'
      b'    <formula caption="Gap" hint="" menuGroup="" syntaxFormula="g&#9;&#10;" comment="two&#13;&#10;lines"/>\n'
      b'  </formulas>\n</VX4>\n')
plain("formula_lists", "corpus", "not-xml", b'<VX4><formulas><formula caption="')
# ---- the formula tool's chart file ----
plain("formula_chart_csv", "corpus", "daily",
      b"Date,Time,Open,High,Low,Close,Volume,OpenInt\n12/27/2005,00:00,10,12,9,11,1000,50\n"
      b"12/28/2005,00:00,11,13,10,12,1500,55\n12/29/2005,00:00,12,12.5,11,11.5,900,60\n"
      b"12/30/2005,00:00,11.5,14,11,13.5,2000,58\n1/3/2006,00:00,13.5,15,13,15,1200,61\n")
plain("formula_chart_csv", "corpus", "intraday",
      b"\r\n date,time,open,high,low,close,volume,openint \r\n"
      b"03/15/2024, 09:30 ,5000.25,5001,4999.5,5000.75,1.5e3,0\r\n\r\n"
      b"3/15/2024,09:35,5000.75,5002,5000,5001.5,900,0\r\n3/15/2024,23:59,1e-3,1e9,0,-0,0,0")
plain("formula_chart_csv", "corpus", "refused",
      b"Date,Time,Open,High,Low,Close,Volume,OpenInt\n1/3/2006,00:00,1,2,0.5,1.5,10,0\n"
      b"1/2/2006,00:00,1,2,0.5,1.5,10,0\n")
# A time of day before 12/30/1899 was added to the day's (negative) number: the bar stood on the
# next day at another time.
plain("formula_chart_csv", "reproducers", "time-before-1899",
      b"\r\n date,time,open,high,low,close,volume,openint \r\n"
      b"03/15/1024, 09:30 ,5000.25,5001,4999.5,5000.75,1.5e3,0\r\n\r\n"
      b"3/15/2024,09:35,5000175,5002,5000,5001.5,900,0\r\n3/15/2024,23:59,1e-3,1e9,0,-0,0,0")
plain("alert_file", "corpus", "four-kinds",
      b'<?xml version="1.0"?>\n<VX4 version="4.01">\n\t<alerts>\n'
      b'\t\t<barAlert group="G" symbol="ES" interval="5" live="1" status="1" syntaxFormula="&#1;CL&gt;1&#9;x" formula="cl &gt; 1234.50" userFormula="close" scenario="W1" comment="two&#13;&#10;lines" sound="ding.wav" triggerTime="3/15/2024 9:30:00 AM" />\n'
      b'\t\t<chartAlert symbol="es" interval="Daily" live="0" status="0" formula="CL(2) &gt; HH(20,1)" />\n'
      b'\t\t<gartleyAlert symbol="NQ" interval="Daily" formula="x;ES swings;2;7" degree="2" rangePercent="7" swingName="ES swings" />\n'
      b'\t\t<alert symbol="YM" formula="cl &gt;" />\n'
      b'\t</alerts>\n</VX4>\n')
plain("alert_file", "corpus", "odd",
      b'<VX4><alerts><!-- c -->text<note/><gartleyAlert symbol="ES"/>'
      b'<barAlert symbol="A" status="256" triggerTime="2024-03-15T09:30:00" sound="../../x.wav"/>'
      b'<barAlert symbol="B" status="0" triggerTime="15.03.2024 09:30"/>'
      b'<barAlert symbol="C" triggerTime="never"/></alerts></VX4>')
plain("alert_file", "corpus", "broken", b'<VX4><alerts><barAlert symbol="')
