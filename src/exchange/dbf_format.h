// On-disk layout of dBase table files, shared by the reader and the writer.
// Level 7 is what the program writes; the classic 32-byte layout (III, IV, V,
// FoxPro) is only read. All multi-byte counts are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tt::dbf {

// File header.
constexpr size_t kVersionAt = 0;
constexpr size_t kDateAt = 1;  // year - 1900, month, day
constexpr size_t kRecordCountAt = 4;
constexpr size_t kHeaderLengthAt = 8;
constexpr size_t kRecordLengthAt = 10;
// Byte 29, the language driver id, stays 0 in level 7: tables the database engine
// makes, and those other dBase libraries write, name their driver only in bytes
// 32-63. Our reader looks at neither.
constexpr size_t kLevel7DriverNameAt = 32;

constexpr size_t kLevel7HeaderSize = 68;
constexpr size_t kLevel7FieldSize = 48;
constexpr size_t kLevel7NameSize = 32;  // 31 characters and a zero
constexpr size_t kClassicHeaderSize = 32;
constexpr size_t kClassicFieldSize = 32;
constexpr size_t kClassicNameSize = 11;  // 10 characters and a zero

// Level 7 records start right after the terminator. The published description
// of the format puts a field properties structure there, but no level-7 file from
// another source carries one when there are no properties, and some level-7
// readers reject a table that does; we write none. Files that have one still
// read: the header length says where records begin.

// Offsets inside a field descriptor: level 7, then classic.
constexpr size_t kLevel7TypeAt = 32, kLevel7LengthAt = 33, kLevel7DecimalsAt = 34;
constexpr size_t kClassicTypeAt = 11, kClassicLengthAt = 16, kClassicDecimalsAt = 17;

constexpr uint8_t kLevel7Version = 0x04;
constexpr char kWindowsAnsiDriverName[] = "DBWINWE0";

constexpr char kFieldTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr char kLiveRecord = ' ';
constexpr char kDeletedRecord = '*';

// Level 7 caps that the writer keeps to.
constexpr size_t kMaxFields = 1024;
constexpr size_t kMaxRecordLength = 32767;
constexpr size_t kMaxTextWidth = 254;
constexpr size_t kMaxNumberWidth = 20;

}  // namespace tt::dbf
