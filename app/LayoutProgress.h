// Progress of long saves, opens and prints, counted in layouts.
#pragma once

#include <cstdint>
#include <string>

namespace tvm {

// The progress panel as the main window shows it.
class ILayoutProgressView {
public:
    virtual ~ILayoutProgressView() = default;
    virtual bool ProgressPanelVisible() const = 0;
    virtual void ShowProgressPanel() = 0;
    virtual int ProgressBarMax() const = 0;
    virtual void SetProgressBarPosition(int position) = 0;
    // Lets the main thread process pending window messages.
    virtual void ProcessMessages() = 0;
    // Milliseconds of a monotonic clock.
    virtual std::uint64_t TickCount() const = 0;
};

class TLayoutProgress {
public:
    int SumPanelSawCount = 0;
    int ProcessedPanelSawCount = 0;
    std::uint64_t ProgressTickCount = 0;
    // The recovery copy being written; no progress is shown meanwhile.
    std::string PreSaveFileName;

    // One layout written (writer) or one result list child read.
    void Step(ILayoutProgressView& view, bool writer);
};

// A view that shows nothing: for documents written or read without a window.
class TNoLayoutProgressView : public ILayoutProgressView {
public:
    bool ProgressPanelVisible() const override { return true; }
    void ShowProgressPanel() override {}
    int ProgressBarMax() const override { return 0; }
    void SetProgressBarPosition(int) override {}
    void ProcessMessages() override {}
    std::uint64_t TickCount() const override { return 0; }
};

} // namespace tvm
