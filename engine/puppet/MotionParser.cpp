/*
 * Turns the text of a motion file into a clip, stopping at the first problem and returning it as
 * an error prefixed with "motion: ". The top-level fields are checked first, because the curves'
 * key times are tested against the duration read there. The clip is handed out only after every
 * curve has passed, so a caller cannot receive a half-filled one.
 */
#include "engine/puppet/MotionParser.h"

#include "engine/puppet/JsonRead.h"

namespace engine::puppet {

using detail::At;
using detail::JsonReader;
using detail::Member;
using detail::Presence;
using detail::ReadInterpolation;
using detail::ReadKeys;
using nlohmann::json;

Result<std::shared_ptr<MotionClip>> ParseMotion(std::string_view text) {
  auto root = detail::ParseJsonText(text);
  if (!root) return Error("motion: " + root.error());
  JsonReader r;
  // Captures the reader by reference, so it reports what was recorded up to the call; a failed
  // check here must call r.Fail first.
  auto fail = [&]() { return Error("motion: " + r.Error()); };
  auto clip = std::make_shared<MotionClip>();
  auto format = r.Number(*root, "format", "");
  if (!format) return fail();
  if (*format != detail::kFormat) {
    r.Fail("format", "unsupported version");
    return fail();
  }
  auto duration = r.Number(*root, "duration", "");
  if (!duration) return fail();
  // Written as a negated range so that a NaN, which fails every comparison, would be rejected too.
  if (!(*duration > 0 && *duration <= Limits::kMotionSeconds)) {
    r.Fail("duration", "must be above 0 and at most an hour");
    return fail();
  }
  clip->duration = *duration;
  auto loop = r.Flag(*root, "loop", "", false);
  auto fadeIn = r.Number(*root, "fadeIn", "", 0.0f);
  auto fadeOut = r.Number(*root, "fadeOut", "", 0.0f);
  if (!loop || !fadeIn || !fadeOut) return fail();
  if (*fadeIn < 0 || *fadeOut < 0 || *fadeIn > 60 || *fadeOut > 60) {
    r.Fail("fadeIn/fadeOut", "must be within 0..60 seconds");
    return fail();
  }
  clip->loop = *loop;
  clip->fadeIn = *fadeIn;
  clip->fadeOut = *fadeOut;

  const json* curves = r.Array(*root, "curves", "", Presence::Required, Limits::kMotionCurves);
  if (!curves) return fail();
  if (curves->empty()) {
    r.Fail("curves", "no curves");
    return fail();
  }
  for (std::size_t i = 0; i < curves->size(); ++i) {
    const json& item = (*curves)[i];
    std::string where = At("curves", i);
    if (!item.is_object()) {
      r.Fail(where, "expected an object");
      return fail();
    }
    MotionCurve curve;
    auto parameter = r.Text(item, "parameter", where);
    if (!parameter) return fail();
    if (parameter->empty()) {
      r.Fail(Member(where, "parameter"), "empty");
      return fail();
    }
    curve.parameter = *parameter;
    auto interpolation = ReadInterpolation(r, item, where);
    if (!interpolation) return fail();
    auto keys = ReadKeys(r, item, where, Limits::kMotionKeysPerCurve, *interpolation);
    if (!keys) return fail();
    // Both ends are allowed: with a duration of 2, a key at 2 passes and one at 2.1 fails the
    // whole file.
    for (const auto& key : keys->Keys()) {
      if (key.x < 0 || key.x > clip->duration) {
        r.Fail(Member(where, "keys"), "time outside 0..duration");
        return fail();
      }
    }
    // The keys are moved out here, so the range check above has to come first.
    curve.curve = std::move(*keys);
    clip->curves.push_back(std::move(curve));
  }
  return clip;
}

}  // namespace engine::puppet
