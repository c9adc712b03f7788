/*
 * Copies a text into an anonymous memory mapping and unmaps it from the front, in whole pages, as
 * useUp moves on.
 */
#include "page_releasing_text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

std::size_t pageSize() {
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

PageReleasingText::PageReleasingText(std::string_view text) : size_(text.size()) {
    if (size_ == 0)
        return;
    // Rounded up to whole pages: with pages of 4096 bytes, a text of 10000 maps 12288.
    mapped_ = (size_ + pageSize() - 1) / pageSize() * pageSize();
    void* memory = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                          -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    base_ = static_cast<char*>(memory);
    std::memcpy(base_, text.data(), size_);
}

PageReleasingText::~PageReleasingText() {
    // Skipped for an empty text, which maps nothing, and for one used up, whose pages are all
    // gone.
    if (mapped_ > released_)
        ::munmap(base_ + released_, mapped_ - released_);
}

void PageReleasingText::useUp(std::size_t count) {
    front_ += std::min(count, size_ - front_);
    // The page the front is in stays; the ones before it are read no more.
    const std::size_t passed = front_ == size_ ? mapped_ : front_ / pageSize() * pageSize();
    // After 5000 of 10000 bytes passed is 4096; at the end it is mapped_, so the last page goes
    // too.
    if (passed > released_) {
        ::munmap(base_ + released_, passed - released_);
        released_ = passed;
    }
}
