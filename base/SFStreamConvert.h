// Conversion between wide text (wchar_t, UTF-32 here) and byte text in a code page.
// Code page 65001 and code page 0 (the system's 8-bit code page) are both UTF-8 on this
// platform; any other code page is not available and converts to empty text.
#pragma once

#include <memory>
#include <string>

namespace SF_SOFT_BASE {

class CSFStreamConvert {
public:
    CSFStreamConvert();
    // A null text is taken as empty.
    CSFStreamConvert(const wchar_t* text, int codePage);
    CSFStreamConvert(const char* text, int codePage);
    virtual ~CSFStreamConvert();
    CSFStreamConvert(const CSFStreamConvert&) = delete;
    CSFStreamConvert& operator=(const CSFStreamConvert&) = delete;

    // Each conversion drops both texts held before: pointers returned earlier become invalid.
    char* WideToMultiByte(const wchar_t* text, int codePage);
    wchar_t* MultiByteToWide(const char* text, int codePage);

    // Null until the first conversion; owned by the converter.
    char* GetMultiByte() const { return m_multiByte.get(); }
    wchar_t* GetWideChar() const { return m_wide.get(); }
    std::string GetMultiByteString() const;
    std::wstring GetWideString() const;

    void Clear();

private:
    std::unique_ptr<char[]> m_multiByte;
    std::unique_ptr<wchar_t[]> m_wide;
};

}  // namespace SF_SOFT_BASE
