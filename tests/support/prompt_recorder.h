/*
 * Takes over as the prompt handler while the object lives, recording each prompt and answering it
 * from a queue, then puts back the handler that was in place before.
 */
#pragma once
// Answers the tool's prompts in tests and keeps what was asked.

#include "common/prompts.h"

#include <QStringList>
#include <deque>

namespace velota::testing {

class Prompt_Recorder {
public:
    Prompt_Recorder()
    {
        previous_ = Set_Prompt_Handler([this](const Prompt& p) {
            prompts.push_back(p);
            texts.append(p.text);
            if (!answers.empty()) {
                const Prompt_Answer a = answers.front();
                answers.pop_front();
                return a;
            }
            // With no queued answer, a prompt whose buttons are Ok gets Ok and any other prompt
            // gets No, so an unanswered confirmation declines.
            return p.buttons == Prompt_Buttons::Ok ? Prompt_Answer::Ok : Prompt_Answer::No;
        });
    }
    ~Prompt_Recorder() { Set_Prompt_Handler(previous_); }
    Prompt_Recorder(const Prompt_Recorder&) = delete;
    Prompt_Recorder& operator=(const Prompt_Recorder&) = delete;

    std::vector<Prompt> prompts;
    QStringList texts;
    std::deque<Prompt_Answer> answers;

private:
    Prompt_Handler previous_;
};

} // namespace velota::testing
