// The list of handle records a module hands out. A handle is the address of a heap record
// whose first member is the device it belongs to; it is valid exactly while the record is in
// the list. The list is locked only while it is searched or changed, never across a device
// request: work on a record found here runs after the lookup returned.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/CriticalSectionLock.h"

class CDevice;

template <class Record>
class CModuleHandleList {
public:
    using Owned = std::unique_ptr<Record>;

    // A new record, or null when no memory can be had (the caller reports QB_ERROR_CREATE_FAILED).
    template <class... Args>
    static Owned NewRecord(Args&&... args) {
        return Owned(new (std::nothrow) Record{std::forward<Args>(args)...});
    }

    // Appends the record; its address is the handle.
    void* Add(Owned record) {
        Record* raw = record.get();
        CCriticalSectionLockGuard guard(&m_lock);
        m_records.push_back(std::move(record));
        return raw;
    }

    // The listed record with exactly this address, or null.
    Record* Find(const void* handle) {
        if (!handle) return nullptr;
        CCriticalSectionLockGuard guard(&m_lock);
        for (const Owned& record : m_records)
            if (record.get() == handle) return record.get();
        return nullptr;
    }

    // Unlists the record and gives it to the caller, who releases its device-side resources
    // and then frees it; null when it is not listed.
    Owned Remove(const void* handle) {
        if (!handle) return nullptr;
        CCriticalSectionLockGuard guard(&m_lock);
        for (auto it = m_records.begin(); it != m_records.end(); ++it) {
            if (it->get() != handle) continue;
            Owned record = std::move(*it);
            m_records.erase(it);
            return record;
        }
        return nullptr;
    }

    // Unlists every record (the module's Stop).
    std::vector<Owned> TakeAll() {
        CCriticalSectionLockGuard guard(&m_lock);
        std::vector<Owned> taken;
        taken.reserve(m_records.size());
        for (Owned& record : m_records) taken.push_back(std::move(record));
        m_records.clear();
        return taken;
    }

    // Unlists the records of one device (the module's OnDeviceGone); the others stay.
    std::vector<Owned> TakeDevice(const CDevice* device) {
        CCriticalSectionLockGuard guard(&m_lock);
        std::vector<Owned> taken;
        for (auto it = m_records.begin(); it != m_records.end();) {
            if ((*it)->device == device) {
                taken.push_back(std::move(*it));
                it = m_records.erase(it);
            } else {
                ++it;
            }
        }
        return taken;
    }

    size_t Count() {
        CCriticalSectionLockGuard guard(&m_lock);
        return m_records.size();
    }

private:
    CCriticalSectionLock m_lock;
    std::list<Owned> m_records;
};
