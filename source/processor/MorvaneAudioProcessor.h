#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

// The plug-in's audio side: the parameter state, the processing chain (input trim with
// polarity, high-pass, low-pass, three-band EQ, compressor with make-up, output trim), the
// two level values that the editor's meters show, and the saved state.
class MorvaneAudioProcessor : public juce::AudioProcessor
{
public:
    MorvaneAudioProcessor();
    ~MorvaneAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // What the editor uses.
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return parameters; }
    float getInputLevelDb() const noexcept { return inputLevelDb.load (std::memory_order_relaxed); }
    float getOutputLevelDb() const noexcept { return outputLevelDb.load (std::memory_order_relaxed); }

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // RMS over every channel and sample of the buffer in dBFS, -100 for silence, no samples or NaN.
    static float measureRmsLevelDb (const juce::AudioBuffer<float>& buffer);

private:
    using FilterStage = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>,
                                                       juce::dsp::IIR::Coefficients<float>>;
    using GainSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    float readRawParameter (const juce::String& parameterId) const;

    void updateFilters();
    void updateEqualizer();
    void updateCompressor();

    struct GainTargets
    {
        float input, output, makeup;
    };

    // The three smoothed gains' targets from the current parameter values; the polarity sign is
    // part of the input gain.
    GainTargets readGainTargets() const;
    float limitFrequency (float frequency) const;

    // The stages that processed the current block.
    struct StagesRun
    {
        bool highPass = false, lowPass = false, equalizer = false, compressor = false;
    };

    void resetStages (StagesRun stages);
    void sanitiseStoredValues (juce::ValueTree& newState) const;

    juce::AudioProcessorValueTreeState parameters;

    FilterStage highPassFilter;
    FilterStage lowPassFilter;
    FilterStage lowShelfFilter;
    FilterStage midPeakFilter;
    FilterStage highShelfFilter;
    juce::dsp::Compressor<float> compressor;

    GainSmoother inputGain;
    GainSmoother outputGain;
    GainSmoother makeupGain;

    std::atomic<float> inputLevelDb { -100.0f };
    std::atomic<float> outputLevelDb { -100.0f };

    double currentSampleRate = 44100.0;
    bool isPrepared = false;

    // The filters and the compressor hold state for this many channels; a buffer with more is
    // processed on these only.
    int preparedChannels = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvaneAudioProcessor)
};
