#include "engine/content/content.h"

int main() {
  return vp::Content::Open(vp::Content::GetBundledFolder()) && vp::Content::Check() ? 0 : 1;
}
