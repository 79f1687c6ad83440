#pragma once

#include <unistd.h>

// A file descriptor closed when it goes out of scope (or by close(), which
// answers what close(2) said: a write the kernel deferred may fail there).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : get_(fd) {}
    ~FileDescriptor()
    {
        if (get_ >= 0)
            ::close(get_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return get_; }
    bool isValid() const { return get_ >= 0; }
    // Closes now: 0, or -1 with errno set. The descriptor is gone either way.
    int close()
    {
        const int fd = get_;
        get_ = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int get_;
};
