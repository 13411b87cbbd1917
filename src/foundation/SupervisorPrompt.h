#pragma once

namespace rvh {

class Context;

// A supervisor's confirmation asked in a window of its own. The program sets one on the
// context (setService); without one the core asks for the password through Interaction.
class SupervisorPrompt {
public:
    virtual ~SupervisorPrompt() = default;
    // True once a supervisor's password is given; false when the user cancels.
    virtual bool confirm(Context& context) = 0;
};

}  // namespace rvh
