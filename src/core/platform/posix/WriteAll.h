#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

// Writes every byte to the descriptor, going on after a partial write or an
// interrupted call; false on any other failure (the file is then incomplete).
inline bool WriteAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}
