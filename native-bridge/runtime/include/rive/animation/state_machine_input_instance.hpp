/*
 * Keeps the run-time values of a state machine's inputs apart from the definitions they point to.
 * A boolean or number starts from the value given at construction and holds one current value,
 * while a trigger holds a fired flag plus the layers that have used that firing.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rive {

class StateMachineInput;
class StateMachineInstance;

// The live value of one input of a state machine instance.
class SMIInput {
public:
    SMIInput(const StateMachineInput* input, StateMachineInstance* machine) : m_input(input), m_machine(machine) {}
    virtual ~SMIInput() = default;
    SMIInput(const SMIInput&) = delete;
    SMIInput& operator=(const SMIInput&) = delete;

    const StateMachineInput* input() const { return m_input; }
    const std::string& name() const;

protected:
    void changed();

private:
    // Both pointers are borrowed: the defaulted destructor frees neither, so they must stay valid
    // while this input uses them.
    const StateMachineInput* m_input;
    StateMachineInstance* m_machine;
};

class SMIBool : public SMIInput {
public:
    SMIBool(const StateMachineInput* input, StateMachineInstance* machine, bool initial)
        : SMIInput(input, machine), m_value(initial) {}
    bool value() const { return m_value; }
    void value(bool newValue);

private:
    bool m_value;
};

class SMINumber : public SMIInput {
public:
    SMINumber(const StateMachineInput* input, StateMachineInstance* machine, float initial)
        : SMIInput(input, machine), m_value(initial) {}
    float value() const { return m_value; }
    void value(float newValue);

private:
    float m_value;
};

// A trigger stays fired until the end of the next advance step; each layer
// may consume it once.
class SMITrigger : public SMIInput {
public:
    using SMIInput::SMIInput;
    void fire();
    bool didFire() const { return m_fired; }
    bool isConsumedBy(const void* layer) const;
    // Appends without looking for duplicates, so a layer passed twice is listed twice until
    // clear().
    void consume(const void* layer) { m_consumedBy.push_back(layer); }
    // Flag and list are reset together, so layers recorded for one firing do not carry over to the
    // next.
    void clear() {
        m_fired = false;
        m_consumedBy.clear();
    }

private:
    bool m_fired = false;
    std::vector<const void*> m_consumedBy;
};

} // namespace rive
