// Steps run one after the other inside the modal run of the dialog holding a control: each
// once its condition holds (looked at every tick of ModalStep, so a step waits for an event,
// with ModalStep's bound). The last step closes the dialog.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "commlib/tests/ModalStep.h"

class ModalScript {
public:
    struct Step {
        std::function<bool()> ready;  // null: at once
        std::function<void(HWND)> act;
        int controlId = 0;  // the dialog holding it; 0: the script's
    };

    ModalScript(int controlId, std::vector<Step> steps) : m_controlId(controlId), m_steps(std::move(steps)) { Arm(); }
    ~ModalScript() { EXPECT_EQ(m_next, m_steps.size()) << "a step never became ready"; }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

private:
    void Arm()
    {
        if (m_next >= m_steps.size())
            return;
        auto find = [this]() -> HWND {
            const Step& step = m_steps[m_next];
            HWND window = FindShownDialog(step.controlId ? step.controlId : m_controlId);
            return window && (!step.ready || step.ready()) ? window : nullptr;
        };
        // Each armed step lives until the script goes: one going would disarm the next.
        m_armed.push_back(std::make_unique<ModalStep>(find, [this](HWND window) {
            m_steps[m_next++].act(window);
            Arm();
        }));
    }

    int m_controlId;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    std::vector<std::unique_ptr<ModalStep>> m_armed;
};
