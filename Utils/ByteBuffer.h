// A reference-counted block of bytes that travels between threads: made on one thread,
// queued by reference, freed by whichever thread drops the last reference.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>

class CRefCounter {
public:
    CRefCounter() = default;
    CRefCounter(const CRefCounter&) = delete;
    CRefCounter& operator=(const CRefCounter&) = delete;

    // True when the new count is not 0.
    bool AddRef() { return m_count.fetch_add(1) + 1 != 0; }
    // True when the new count is 0.
    bool Release() { return m_count.fetch_sub(1) - 1 == 0; }

private:
    std::atomic<int32_t> m_count{0};
};

class CRefCountedBase {
public:
    CRefCountedBase() = default;
    virtual ~CRefCountedBase() = default;
    CRefCountedBase(const CRefCountedBase&) = delete;
    CRefCountedBase& operator=(const CRefCountedBase&) = delete;

    CRefCounter& Counter() { return m_counter; }

private:
    CRefCounter m_counter;
};

class CByteBufferRef;

class CByteBuffer : public CRefCountedBase {
public:
    // A buffer of `length` bytes, held by the returned reference; null when `length` is 0 or
    // less or memory cannot be had.
    // copy: the bytes are copied and a zero byte follows them (not counted in the length);
    //       without data no storage is made and the data pointer stays null.
    // adopt: the buffer takes `data` as its own (it must come from std::malloc; it is freed
    //       with std::free); without data it makes `length` zero bytes.
    static CByteBufferRef Create(int32_t length, void* data, bool copy);
    static CByteBufferRef CreateCopy(int32_t length, const void* data);

    unsigned char* GetData() const { return m_data.get(); }
    uint32_t GetLength() const { return m_length; }

private:
    struct FreeDeleter {
        void operator()(unsigned char* data) const { std::free(data); }
    };

    CByteBuffer() = default;
    bool Copy(int32_t length, const void* data);
    bool Adopt(int32_t length, void* data);

    std::unique_ptr<unsigned char, FreeDeleter> m_data;
    uint32_t m_length = 0;
};

// The smart reference through which all users hold a buffer.
class CByteBufferRef {
public:
    CByteBufferRef() = default;
    explicit CByteBufferRef(CByteBuffer* buffer);
    CByteBufferRef(const CByteBufferRef& other);
    CByteBufferRef(CByteBufferRef&& other) noexcept;
    CByteBufferRef& operator=(CByteBufferRef other) noexcept;
    ~CByteBufferRef();

    CByteBuffer* Get() const { return m_buffer; }
    CByteBuffer* operator->() const { return m_buffer; }
    explicit operator bool() const { return m_buffer != nullptr; }

private:
    CByteBuffer* m_buffer = nullptr;
};
