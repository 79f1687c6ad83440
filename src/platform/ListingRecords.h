#pragma once

#include <cstddef>
#include <sys/syscall.h>
#include <unistd.h>

// A folder's listing as getdents64 gives it: fill() reads the next records
// of an open folder into a buffer, and the records are then read one after
// the other (the name of each ends in a NUL byte; the type is the listing's
// DT_* value, DT_UNKNOWN where the file system gives none).
//
// Usage:
//   ListingRecords records(buffer, sizeof buffer);
//   while (records.fill(fd) > 0)
//       while (const ListingRecords::Record* record = records.next())
//           use(record->name, record->type);
class ListingRecords {
public:
    struct Record {
        const char* name;
        unsigned char type;
    };

    ListingRecords(char* memory, size_t size) : buffer(memory), capacity(size) {}

    // Reads the next records of `fd`: their length in bytes, 0 at the end
    // of the listing, -1 with errno set when the listing failed.
    long fill(int fd)
    {
        const long length = ::syscall(SYS_getdents64, fd, buffer, capacity);
        filled = length > 0 ? length : 0;
        offset = 0;
        return length;
    }

    // The next record of what fill() read, or nullptr once all are read.
    const Record* next()
    {
        if (offset >= filled)
            return nullptr;
        const auto* head = reinterpret_cast<const Head*>(buffer + offset);
        current = Record{buffer + offset + nameOffset, head->type};
        offset += head->recordLength;
        return &current;
    }

private:
    // The head of a record; the name follows it.
    struct Head {
        unsigned long long inode;
        long long offset;
        unsigned short recordLength;
        unsigned char type;
    };
    static constexpr size_t nameOffset = offsetof(Head, type) + 1;

    char* buffer;
    size_t capacity;
    long filled = 0;
    long offset = 0;
    Record current{};
};
