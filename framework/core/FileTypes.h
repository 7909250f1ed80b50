// Settings shared by the engine's file readers and writers.
#pragma once

// How a file's bytes are read: text mode drops carriage returns.
enum OpenMode { OPENMODE_TEXT = 0, OPENMODE_BINARY = 1 };

// The text encoding of a file (recognised from its byte-order mark).
enum Encoding {
  ENCODING_UNKNOWN = 0,
  ENCODING_8BIT = 1,
  ENCODING_UTF16 = 2,  // little-endian, mark FF FE
  ENCODING_UTF8 = 3,   // mark EF BB BF
};

// Whether a file's bytes pass through the byte scrambler.
enum Encryption { ENCRYPTION_NONE = 0, ENCRYPTION_ON = 1 };
