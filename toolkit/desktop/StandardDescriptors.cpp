// SPDX-License-Identifier: MIT
#include "toolkit/desktop/StandardDescriptors.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace StandardDescriptors {

void Ensure() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // open() returns the lowest free number, which is this one, since
        // the lower ones are open by now; anything else is moved onto it.
        const int null = open("/dev/null", O_RDWR);
        if (null == -1) {
            return; // nothing better to put there
        }
        if (null != descriptor) {
            dup2(null, descriptor);
            close(null);
        }
    }
}

} // namespace StandardDescriptors
