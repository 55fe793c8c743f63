#pragma once

#include <memory>

// What a header needs in order to keep dialogue things; its .cpp file includes the real ones.

namespace vp {

class VPBarkContainer;
class VPBarkContainerInstance;
class VPConversationBeatData;
class VPConversationBeatInstance;
class VPDialogueData;
class VPDialoguePlaybackInstance;
class VPDialogueSource;
class VPHurryUpDialogueUnit;
class VPHurryUpInstance;
struct VPDialogueAction;
struct VPInterruptData;

using BarkInstancePtr = std::shared_ptr<VPBarkContainerInstance>;
using BeatInstancePtr = std::shared_ptr<VPConversationBeatInstance>;
using DialogueInstancePtr = std::shared_ptr<VPDialoguePlaybackInstance>;
using HurryUpInstancePtr = std::shared_ptr<VPHurryUpInstance>;
/// Null stands for a refused interrupt.
using InterruptDataPtr = std::shared_ptr<VPInterruptData>;

}  // namespace vp
