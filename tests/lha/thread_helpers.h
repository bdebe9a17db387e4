// Helpers for the shared check in tests: each work offered gets threads of its
// own, and every archive is shared, however small.
#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "lha/helpers.h"

namespace kestrow::lha {

class ThreadHelpers final : public Helpers {
public:
    explicit ThreadHelpers(unsigned threads) : threads_(threads) {}

    void offer(const std::shared_ptr<SharedWork>& work) override {
        for (unsigned i = 0; i < threads_; ++i)
            running_.emplace_back([work] { work->help(); });
    }

    // The owner withdraws its work once it is finished: the threads end.
    void withdraw(const SharedWork*) override {
        for (std::thread& thread : running_)
            thread.join();
        running_.clear();
    }

    std::uint64_t smallest_shared() const override { return 0; }

private:
    unsigned threads_;
    std::vector<std::thread> running_;
};

}  // namespace kestrow::lha
