/*
 * Assembles one character's puppet in a fixed sequence: parameters, then parts, then the two
 * transform groups, then the layers. Artist draws a canvas for each layer, and PuppetWriter
 * receives it with a part, a group, a stacking order, a pivot and curves from parameter values to
 * movement, scale, rotation or opacity. These pieces are tied together by string ids alone, so an
 * id used in a curve or range has to match the one declared earlier. One running flag collects the
 * result of the layer calls and becomes the return value.
 */
#include "tools/puppetgen/CharacterModel.h"

#include <cctype>

#include "tools/puppetgen/Artist.h"

namespace puppetgen {
namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower has undefined behaviour for negative char
  // values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// How far a feature slides as the head turns: features on the front of the face move more than
// the face outline, the hair behind moves the other way.
std::vector<CurveSpec> Parallax(float x, float y) {
  // Canvas y grows downwards, so the y curve is negated to make a positive angle move the feature
  // up. The nose, with Parallax(17, 11), ends 17 right and 11 up when both angles are 30. Negative
  // arguments reverse the slide, as for the back hair.
  return {{"ParamAngleX", "x", {{-30, -x}, {30, x}}}, {"ParamAngleY", "y", {{-30, y}, {30, -y}}}};
}

// Takes the first list by value, so a list shared by several layers, such as the eyelid curves
// below, stays unchanged. Curves on the same property are kept side by side, not merged.
std::vector<CurveSpec> Join(std::vector<CurveSpec> a, const std::vector<CurveSpec>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

std::string ModelName(const Look& look) {
  return Lower(look.letter);
}

bool BuildCharacter(const Look& look, PuppetWriter& out) {
  Artist art(look);
  // Character "W" gets no costume switches, so the visibility ranges of its outfits and face items
  // stay empty.
  bool costumes = look.letter != "W";
  const std::string& L = look.letter;

  out.Parameter("ParamAngleX", -30, 30, 0);
  out.Parameter("ParamAngleY", -30, 30, 0);
  out.Parameter("ParamAngleZ", -30, 30, 0);
  out.Parameter("ParamBodyAngleX", -10, 10, 0);
  out.Parameter("ParamBreath", 0, 1, 0);
  // The eye parameters run past their resting value of 1, leaving room up to 1.2 for a widened
  // eye.
  out.Parameter("ParamEyeLOpen", 0, 1.2f, 1);
  out.Parameter("ParamEyeROpen", 0, 1.2f, 1);
  out.Parameter("ParamEyeSmile", 0, 1, 0);
  out.Parameter("ParamEyeBallX", -1, 1, 0);
  out.Parameter("ParamEyeBallY", -1, 1, 0);
  out.Parameter("ParamBrowY", -1, 1, 0);
  out.Parameter("ParamBrowForm", -1, 1, 0);
  out.Parameter("ParamMouthOpenY", 0, 1, 0);
  // The default is above zero, so some blush shows at rest through the opacity curve of the blush
  // layer.
  out.Parameter("ParamCheek", 0, 1, 0.25f);

  // Costume switches. The own outfit (n = 1) shows whenever no other outfit is on; each other
  // outfit shows while its switch is on and no higher-numbered outfit is.
  auto id = [&](std::size_t n, const char* kind) {
    // For letter "A", the second outfit's switch is "A_2_p"; its declaration also passes the
    // upper-case form "A_2_P".
    return L + "_" + std::to_string(n) + "_" + kind;
  };
  if (costumes) {
    for (std::size_t n = 1; n <= look.outfits.size(); ++n)
      out.Parameter(id(n, "p"), 0, 1, 0, {Upper(id(n, "p"))});
    for (std::size_t n = 1; n <= look.hairItems.size(); ++n)
      out.Parameter(id(n, "h"), 0, 1, 0, {Upper(id(n, "h"))});
    for (std::size_t n = 1; n <= look.faceItems.size(); ++n)
      out.Parameter(id(n, "f"), 0, 1, 0, {Upper(id(n, "f"))});
  }

  out.Part("HairBack");
  out.Part("Body");
  for (std::size_t n = 1; n <= look.outfits.size(); ++n) {
    // With three outfits, outfit 1 needs switches 2 and 3 low, outfit 2 needs its own high and 3
    // low, and outfit 3 needs just its own high. The highest switch that is on therefore wins.
    std::vector<RangeSpec> when;
    if (costumes && n > 1) when.push_back({id(n, "p"), 0.5f, 1});
    for (std::size_t m = std::max<std::size_t>(n + 1, 2); costumes && m <= look.outfits.size(); ++m)
      when.push_back({id(m, "p"), 0, 0.49f});
    out.Part("Outfit" + std::to_string(n), when);
  }
  out.Part("Face");
  out.Part("Eyes");
  out.Part("Brows");
  out.Part("Mouth");
  out.Part("HairFront");
  for (std::size_t n = 1; n <= look.hairItems.size(); ++n)
    out.Part("HairItem" + std::to_string(n), {{id(n, "h"), 0.5f, 1}});
  for (std::size_t n = 1; n <= look.faceItems.size(); ++n) {
    std::vector<RangeSpec> when;
    if (costumes) when.push_back({id(n, "f"), 0.5f, 1});
    out.Part("FaceItem" + std::to_string(n), when);
  }

  // Scaling about the hip lets breathing lift the upper body while its base stays put: at full
  // breath a point 500 above the pivot rises by 7.
  out.Group("body", "", kHip,
            {{"ParamBodyAngleX", "rotation", {{-10, -3}, {10, 3}}},
             {"ParamBodyAngleX", "x", {{-10, -8}, {10, 8}}},
             {"ParamBreath", "scaleY", {{0, 1}, {1, 1.014f}}}});
  // Having the body as parent makes the head follow its lean and breathing. The small slides here
  // come on top of the parallax of the separate head layers.
  out.Group("head", "body", kNeck,
            {{"ParamAngleZ", "rotation", {{-30, 10}, {30, -10}}},
             {"ParamAngleX", "x", {{-30, -5}, {30, 5}}},
             {"ParamAngleY", "y", {{-30, 3}, {30, -3}}}});

  bool ok = true;
  auto layer = [&](const std::string& layerId, const std::string& part, const std::string& group,
                   int order, const Canvas& canvas, P pivot, std::vector<CurveSpec> curves) {
    // Layer is called before "&& ok" is tested, so a failure does not stop later layers from being
    // written, and one failure keeps the result false.
    ok = out.Layer(layerId, part, group, order, canvas, pivot, std::move(curves)) && ok;
  };

  // Stacking follows the order number, not the call sequence: the brows are written before the
  // front hair but carry 85 and 86 against its 80.
  layer("hair_back", "HairBack", "head", 10, art.HairBack(), kNeck, Parallax(-6, -4));
  layer("body", "Body", "body", 20, art.Body(), kHip, {});
  // Outfit orders start at 31, which leaves room for nine outfits below the face at 40.
  for (std::size_t n = 1; n <= look.outfits.size(); ++n)
    layer("outfit_" + std::to_string(n), "Outfit" + std::to_string(n), "body",
          30 + static_cast<int>(n), art.Outfit(look.outfits[n - 1]), kHip, {});
  layer("face", "Face", "head", 40, art.Face(), kNeck, Parallax(2, 1));
  layer("blush", "Face", "head", 42, art.Blush(), {250, 304},
        Join(Parallax(12, 8), {{"ParamCheek", "opacity", {{0, 0}, {1, 1}}}}));
  layer("nose", "Face", "head", 46, art.Nose(), {250, 304}, Parallax(17, 11));
  // The two mouths overlap while they swap: the open one is at full opacity by 0.2, before the
  // closed one has gone at 0.3, so the face is not left without a mouth.
  layer("mouth", "Mouth", "head", 47, art.Mouth(), kMouth,
        Join(Parallax(14, 9), {{"ParamMouthOpenY", "opacity", {{0, 1}, {0.3f, 0}}}}));
  layer("mouth_open", "Mouth", "head", 48, art.MouthOpen(), {250, 334},
        Join(Parallax(14, 9), {{"ParamMouthOpenY", "opacity", {{0, 0}, {0.2f, 1}}},
                               {"ParamMouthOpenY", "scaleY", {{0, 0.35f}, {1, 1}}}}));

  for (bool left : {true, false}) {
    std::string side = left ? "_l" : "_r";
    std::string open = left ? "ParamEyeLOpen" : "ParamEyeROpen";
    P hinge = art.EyeHinge(left);
    // Shared by the white and the iris, which squash towards the hinge as the eye shuts. They are
    // fully opaque from 0.28, just before the closed-eye drawing disappears at 0.3; a smile hides
    // both versions by 0.55.
    std::vector<CurveSpec> shut = {{open, "scaleY", {{0, 0.12f}, {1, 1}, {1.2f, 1.12f}}},
                                   {open, "opacity", {{0, 0}, {0.28f, 1}}},
                                   {"ParamEyeSmile", "opacity", {{0, 1}, {0.55f, 0}}}};
    // Keeps the left and right copies on neighbouring orders, such as 50 and 51 for the whites.
    int o = left ? 0 : 1;
    layer("eye_white" + side, "Eyes", "head", 50 + o, art.EyeWhite(left), hinge,
          Join(Parallax(14, 9), shut));
    layer("iris" + side, "Eyes", "head", 52 + o, art.Iris(left), hinge,
          Join(Join(Parallax(14, 9), shut), {{"ParamEyeBallX", "x", {{-1, -8}, {1, 8}}},
                                             {"ParamEyeBallY", "y", {{-1, 5}, {1, -5}}}}));
    // Distance from the top of the eye to the hinge, 1.45 times EyeRy. With EyeRy at 31 it is
    // about 45, so the lash slides down about 36 as the eye shuts and follows the size of the
    // character's eyes.
    float drop = hinge.y - (art.EyeCentre(left).y - art.EyeRy());
    layer("lash" + side, "Eyes", "head", 54 + o, art.Lash(left), hinge,
          Join(Parallax(14, 9), {{open, "y", {{0, drop * 0.8f}, {1, 0}, {1.2f, -4}}},
                                 {open, "scaleY", {{0, 0.5f}, {1, 1}}},
                                 {open, "opacity", {{0, 0}, {0.28f, 1}}},
                                 {"ParamEyeSmile", "opacity", {{0, 1}, {0.55f, 0}}}}));
    layer("eye_closed" + side, "Eyes", "head", 56 + o, art.EyeClosed(left), hinge,
          Join(Parallax(14, 9), {{open, "opacity", {{0, 1}, {0.3f, 0}}},
                                 {"ParamEyeSmile", "opacity", {{0, 1}, {0.55f, 0}}}}));
    layer("eye_smile" + side, "Eyes", "head", 58 + o, art.EyeSmile(left), hinge,
          Join(Parallax(14, 9), {{"ParamEyeSmile", "opacity", {{0, 0}, {0.55f, 1}}}}));
    // Opposite signs make the two brows tilt as mirror images, each about its own centre.
    float turn = left ? 12.0f : -12.0f;
    layer("brow" + side, "Brows", "head", 85 + o, art.Brow(left), art.BrowCentre(left),
          Join(Parallax(14, 10), {{"ParamBrowY", "y", {{-1, 7}, {1, -10}}},
                                  {"ParamBrowForm", "rotation", {{-1, -turn}, {1, turn}}}}));
  }

  layer("hair_front", "HairFront", "head", 80, art.HairFront(), {250, 200}, Parallax(10, 6));
  for (std::size_t n = 1; n <= look.hairItems.size(); ++n)
    layer("hair_item_" + std::to_string(n), "HairItem" + std::to_string(n), "head",
          90 + static_cast<int>(n), art.HairItem(look.hairItems[n - 1]), {250, 150},
          Parallax(8, 5));
  for (std::size_t n = 1; n <= look.faceItems.size(); ++n) {
    const auto& item = look.faceItems[n - 1];
    // Items over the eyes start at 71, above the eye layers that end at 59, and move with the
    // eyes' own parallax. The others start at 45, above the blush, and share its parallax.
    bool onEyes = OverEyes(item.style);
    layer("face_item_" + std::to_string(n), "FaceItem" + std::to_string(n), "head",
          (onEyes ? 70 : 44) + static_cast<int>(n), art.FaceItem(item), {250, 280},
          onEyes ? Parallax(14, 9) : Parallax(12, 8));
  }
  return ok;
}

}  // namespace puppetgen
