// Small text, address and date helpers of the batch tool. ParseDigits reads the password
// length of the create-password dialog; IsSameSubnet and IsValidDevicePassword decide rows
// of the IP-change and password-change jobs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Reads up to count leading decimal digits. 0 when the text does not start with a digit
// (value untouched) or a non-digit comes within count characters (value holds what was read).
int ParseDigits(const wchar_t* text, int* value, int count);
int ParseDigits2(const wchar_t* text, int* value, int count);

// "a" to "z" become upper case in place; the text's length.
int ToUpperAscii(std::string& text);

// Exactly four decimal numbers 0 to 255 separated by single dots, nothing else; the address
// with the first number in the top byte.
std::optional<uint32_t> ParseIPv4(std::string text);

// 1 when all three parse and (address & mask) == (gateway & mask).
int IsSameSubnet(std::string address, std::string mask, std::string gateway);

// 1 when the password has a positive length, holds none of space " & ' : ; and is made of
// ASCII letters, digits and ASCII punctuation only, of at least two of these classes.
int IsValidDevicePassword(const wchar_t* text, int length);

// Zero-fills size bytes, then copies at most size characters (no terminator when the
// source is that long).
void SafeCopy(char* destination, int size, const char* source);

// count consecutive addresses into slots of 64 bytes, from the start text on; stops early
// when the first number would pass 255. Returns 1.
int MakeAddressRange(const char* start, int count, char* out);

// The address with step added to its last number, carrying upward; raw or step 0 copy the
// text. out has 64 bytes. Returns 1.
int AddToAddress(const char* address, int step, char* out, int raw);

// The dotted parts combined as value × 256 + next part, in wrapping 32-bit arithmetic.
int DottedToNumber(std::string text);

// Formats the value with "%d" into a buffer of 64 wide characters.
int FormatInt(int value, wchar_t* buffer);

bool IsValidName(std::string text);
int IsWordChars(const char* text, int length);
int IsValidMac(const char* text);
bool IsDigitChar(int c);
bool IsAsciiLetter(int c);

void HexEncode(std::string bytes, char* out);
void HexDecode(std::string text, char* out);

// Flag i is bit (i mod 4) of the 32-bit word at byte offset (i rounded down to a multiple
// of 4) of the flag area.
bool TestFlag(int32_t* flags, uint32_t* index);
uint32_t SetFlag(int32_t* flags, uint32_t* index);
uint32_t ClearFlag(int32_t* flags, uint32_t* index);

void ZeroBlock128(void* block);

// The part after the last "/" (the whole text when there is none).
std::string GetFileName(std::string path);
// The path up to and including its last "/", followed by "Resources".
std::wstring GetResourcesDirW(const std::wstring& path);
std::string GetResourcesDir(const std::wstring& path);

struct DateCheck {
    bool valid;
    bool leap;
};
// The first four fields of a Windows SYSTEMTIME: year, month, day of week (not read), day.
DateCheck IsValidDate(const uint16_t systemTime[4]);
