#pragma once

#include <vector>

#include "engine/math/color.h"
#include "game/npc/emotions/npc_emotion_manager.h"

namespace vp {

class Material;
class ParticleSystem;
class Renderer;

/// Shows Razoze's emotion as a set of eyes, a body colour and a small burst of particles, and can
/// make her throw up.
class RazozeEmotionManager final : public NpcEmotionManager {
 public:
  /// Indexes `eyesObjects`.
  enum class RazozeEyes {
    Default = 0,
    Happy = 1,
    Star = 2,
    Serious = 3,
    Dizzy = 4,
    Angry = 5,
    pissed = 6,
    Squint = 7,
    SideEye = 8,
    Heart = 9,
    X = 10,
    Exclamation = 11,
    Question = 12,
    SmallSquare = 13,
    Embarrased = 14,
    EyebrowRaise = 15,
    Perturbed = 16,
    Wink = 17,
    Toast = 18,
    Blink = 19,
    Sad = 20,
    Watery = 21,
    None = 22,
  };
  static constexpr int kEyeCount = 23;

  std::vector<RazozeEyes> happyEyes{RazozeEyes::Happy, RazozeEyes::Heart, RazozeEyes::Star};
  std::vector<RazozeEyes> upsetEyes{RazozeEyes::Angry, RazozeEyes::pissed, RazozeEyes::Perturbed,
                                    RazozeEyes::Sad};
  /// One per eye, in the order of `RazozeEyes`; exactly one is shown.
  std::vector<Ref<SceneObject>> eyesObjects;
  /// Coloured by emotion through `lineInstance`.
  std::vector<Ref<Renderer>> greenPartRenderer;
  Ref<Renderer> lineAround;
  Ref<Material> lineInstance;
  /// One per emotion, indexed by it.
  std::vector<Color> emotionColors;
  float testColor = 0.0f;  ///< Read by nothing.
  /// While set, the colour follows `colorForAnimation` every frame.
  bool animationColorChange = false;
  Color colorForAnimation;
  Ref<ParticleSystem> throwUpParticle;

  void ChangeFace(RazozeEyes eyes);
  void ChangeColor(Color color);
  void ThrowUpNow(float seconds);

 protected:
  void WhenStarted() override;
  void EveryFrame() override;
  void ApplyEmotionEffects(NpcEmotion e) override;

 private:
  VP_DESCRIBED(RazozeEmotionManager);

  void ChangeColorOf(NpcEmotion e);
  Routine ThrowUp(float seconds);
};
VP_ENUM(RazozeEmotionManager::RazozeEyes, Default, Happy, Star, Serious, Dizzy, Angry, pissed,
        Squint, SideEye, Heart, X, Exclamation, Question, SmallSquare, Embarrased, EyebrowRaise,
        Perturbed, Wink, Toast, Blink, Sad, Watery, None);

}  // namespace vp
