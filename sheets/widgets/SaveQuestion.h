// The save question the program asks before edited work is replaced.
#pragma once

namespace tvm {

class ISaveQuestion {
public:
    virtual ~ISaveQuestion() = default;
    // Asks whether to save first; false when the user cancelled, or a save on Yes did not
    // complete: the work must then stay as it is.
    virtual bool AskSaveFirst() = 0;
};

} // namespace tvm
