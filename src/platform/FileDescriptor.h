#pragma once

#include <unistd.h>

// A file descriptor closed when it goes out of scope (or by close(), which
// answers what close(2) said: a write the kernel deferred may fail there).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : descriptor(fd) {}
    ~FileDescriptor()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return descriptor; }
    bool isValid() const { return descriptor >= 0; }
    // Closes now: 0, or -1 with errno set. The descriptor is gone either way.
    int close()
    {
        const int fd = descriptor;
        descriptor = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int descriptor;
};
