#pragma once

// Per-frame figures of a scripted run that is played several times over (the same seed gives the same
// frames): each frame's cost is the minimum over the repeats, so machine noise does not set it, and the
// run's figure is the heaviest of those minimums. Allocations are counted per frame and split into the
// frames with a release and the quiet ones; the first run of a process is a warm-up and counts for
// neither.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>
#include <vector>

#include "AllocationCounter.h"

namespace bench_support {

class FrameProfile
{
public:
    using Clock = std::chrono::steady_clock;

    // Room for the frames of a run, so that a profile timed inside another one's frames allocates
    // nothing there.
    void Reserve(const std::size_t frames) { m_minUs.reserve(frames); }

    // Starts a run; the first is the warm-up.
    void BeginRun()
    {
        ++m_runs;
        m_frame = 0;
    }

    // Times and counts one frame: `work` is what the user causes (the release, if any, and the frame
    // step). Anything the driver does to choose its move stays outside.
    template <typename Work>
    void Frame(const bool release, Work&& work)
    {
        const long long allocationsBefore = allocationCount();
        const Clock::time_point start = Clock::now();
        work();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        const long long allocations = allocationCount() - allocationsBefore;
        if (m_runs <= 1) {
            ++m_frame;
            return;
        }
        if (m_frame >= m_minUs.size()) {
            m_minUs.resize(m_frame + 1, std::numeric_limits<double>::infinity());
        }
        m_minUs[m_frame] = std::min(m_minUs[m_frame], us);
        (release ? m_releaseFrames : m_quietFrames) += 1;
        (release ? m_releaseAllocations : m_quietAllocations) += allocations;
        if (allocations > 0) {
            ++(release ? m_allocatingReleaseFrames : m_allocatingQuietFrames);
        }
        m_mostAllocations = std::max(m_mostAllocations, allocations);
        ++m_frame;
    }

    // The heaviest frame of the counted runs, each frame at its cheapest.
    double HeaviestFrameUs() const
    {
        double heaviest = 0.0;
        for (const double us : m_minUs) {
            if (us != std::numeric_limits<double>::infinity()) {
                heaviest = std::max(heaviest, us);
            }
        }
        return heaviest;
    }
    double AllocationsPerReleaseFrame() const { return Per(m_releaseAllocations, m_releaseFrames); }
    double AllocationsPerQuietFrame() const { return Per(m_quietAllocations, m_quietFrames); }
    long long AllocatingReleaseFrames() const { return m_allocatingReleaseFrames; }
    long long AllocatingQuietFrames() const { return m_allocatingQuietFrames; }
    long long ReleaseFrames() const { return m_releaseFrames; }
    long long QuietFrames() const { return m_quietFrames; }
    long long MostAllocationsInAFrame() const { return m_mostAllocations; }

private:
    static double Per(const long long count, const long long frames)
    {
        return frames == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(frames);
    }

    int m_runs = 0;
    std::size_t m_frame = 0;
    std::vector<double> m_minUs;
    long long m_releaseFrames = 0;
    long long m_quietFrames = 0;
    long long m_releaseAllocations = 0;
    long long m_quietAllocations = 0;
    long long m_allocatingReleaseFrames = 0;
    long long m_allocatingQuietFrames = 0;
    long long m_mostAllocations = 0;
};

}  // namespace bench_support
