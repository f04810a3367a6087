#pragma once
// The broker session runs where the program's message table may not be (in
// the module), so an answer that needs one of its sentences is worded here,
// on the program's side of the seam.

#include "lang/message_table.h"
#include "online/broker_session.h"

namespace velota::online {

// The sentences of the work in the module or linked in, from this program's
// table (see online_texts.h).
inline QString Program_Text(int index)
{
    return Msg(index);
}

inline Broker_Answer Worded(Broker_Answer answer)
{
    if (answer.Outcome == Broker_Outcome::Not_Mqtt)
        answer.Sentence = Msg(Msg_Broker_Not_Mqtt).arg(answer.Sentence);
    return answer;
}

} // namespace velota::online
