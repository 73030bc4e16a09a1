#pragma once
// A named state of a scripted component; its events are the program.

#include <memory>
#include <string>
#include <vector>

#include "cirq/nyxCirqData.h"
#include "cirq/nyxEvent.h"

namespace nyxCirqKit {

class nyxCirq;

class nyxState : public platform::Reflected {
    NYX_CLASS(nyxState, platform::Reflected)
public:
    nyxState() : data(std::make_shared<nyxCirqData>()) {}
    explicit nyxState(std::string n) : name(std::move(n)), data(std::make_shared<nyxCirqData>()) {}

    std::string name;
    std::shared_ptr<nyxCirqData> data;

    // The program, built first (not for running) when it is not built yet.
    const std::vector<nyxEventPtr>& Events(nyxCirq* owner);
    bool built() const { return built_; }
    // Rebuilds the program from `data`. A program built live (editing tool,
    // tests) with no stored form is kept and only linked and created.
    void Deserialize(nyxCirq* owner, bool forRunning);
    // Empties the stored form, then creates every active event.
    void Created();
    void Initialise();
    std::shared_ptr<nyxState> Copy() const;
    std::vector<std::string> GetUsedTypes() const;
    std::string ToString() const override { return name; }
    // Appends an event to the built program (editing tool and tests).
    void AddEvent(nyxEventPtr evt, nyxCirq* owner);

private:
    std::vector<nyxEventPtr> events_;
    bool built_ = false;
};

using nyxStatePtr = std::shared_ptr<nyxState>;

}  // namespace nyxCirqKit
