/*
 * Creates the typing state on the first call; later callers share that instance.
 */
#include "app/widgets/writer_typing_state.h"

WriterTypingState& WriterTypingState::global()
{
    static WriterTypingState state;
    return state;
}
