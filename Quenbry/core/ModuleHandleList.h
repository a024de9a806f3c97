// The list of handle records a module hands out. A record is a heap record whose first member
// is the device it belongs to; its handle is a number that is never handed out again
// (core/HandleIds.h), valid exactly while the record is in the list. The list is locked only
// while it is searched or changed, never across a device request: work on a record found here
// runs after the lookup returned.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/CriticalSectionLock.h"
#include "core/HandleIds.h"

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

    // Appends the record and gives back its new handle.
    void* Add(Owned record) { return Add(std::move(record), NewHandleId()); }
    // Appends the record under a handle the caller took from NewHandleId() beforehand, for a
    // record that names its own handle in what it reports to the host.
    void* Add(Owned record, HandleId handle) {
        CCriticalSectionLockGuard guard(&m_lock);
        m_records.push_back(Entry{handle, std::move(record)});
        return handle;
    }

    // The listed record with this handle, or null.
    Record* Find(const void* handle) {
        if (!handle) return nullptr;
        CCriticalSectionLockGuard guard(&m_lock);
        for (const Entry& entry : m_records)
            if (entry.handle == handle) return entry.record.get();
        return nullptr;
    }

    // Unlists the record and gives it to the caller, who releases its device-side resources
    // and then frees it; null when it is not listed.
    Owned Remove(const void* handle) {
        if (!handle) return nullptr;
        CCriticalSectionLockGuard guard(&m_lock);
        for (auto it = m_records.begin(); it != m_records.end(); ++it) {
            if (it->handle != handle) continue;
            Owned record = std::move(it->record);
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
        for (Entry& entry : m_records) taken.push_back(std::move(entry.record));
        m_records.clear();
        return taken;
    }

    // Unlists the records of one device (the module's OnDeviceGone); the others stay.
    std::vector<Owned> TakeDevice(const CDevice* device) {
        CCriticalSectionLockGuard guard(&m_lock);
        std::vector<Owned> taken;
        for (auto it = m_records.begin(); it != m_records.end();) {
            if (it->record->device == device) {
                taken.push_back(std::move(it->record));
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
    struct Entry {
        void* handle;
        Owned record;
    };

    CCriticalSectionLock m_lock;
    std::list<Entry> m_records;
};
