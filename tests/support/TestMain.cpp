#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "JuceAssertionWatch.h"

namespace
{
// A failed jassert in a Debug build only prints a line and carries on; this makes the run fail
// and names the test in which it happened.
class AssertionReporter : public testing::EmptyTestEventListener
{
public:
    explicit AssertionReporter (const JuceAssertionWatch& watchToUse) : watch (watchToUse) {}

    void OnTestStart (const testing::TestInfo&) override { countAtStart = watch.getCount(); }

    void OnTestEnd (const testing::TestInfo& info) override
    {
        if (watch.getCount() == countAtStart)
            return;

        std::printf ("[  JUCE   ] a JUCE assertion fired in %s.%s\n", info.test_suite_name(), info.name());
        anyFired = true;
    }

    bool anyFired = false;

private:
    const JuceAssertionWatch& watch;
    int countAtStart = 0;
};
} // namespace

// JUCE's message manager and GUI machinery exist for the whole run, as in a host; editors
// render without a display.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    JuceAssertionWatch assertions;
    auto* reporter = new AssertionReporter (assertions);
    testing::UnitTest::GetInstance()->listeners().Append (reporter);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    const auto anyFired = reporter->anyFired || assertions.getCount() > 0;
    return anyFired ? 1 : result;
}
