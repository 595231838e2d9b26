/*
 * Turns a table of looks into one prefab per playable figure. MakeCharacterPrefabs walks the table
 * and packs each look with its palette, its avatar and the shared meshes into a builder that runs
 * when the prefab is instantiated. BuildFigure then hangs simple shapes on pivots, adds the
 * figure's feature, and attaches the Character, Animator and FigureRig components, the last of
 * which gets the pivots to move. DrawAvatar paints the portrait from the same table row, so
 * picture and figure share colours and feature. A figure's id is its place in the table counted
 * from one, so reordering rows changes ids.
 */
#include "content/templates/CharacterTemplates.h"

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "content/meshes/ShapeMeshes.h"
#include "content/textures/PixelCanvas.h"
#include "platform/anim/Animator.h"
#include "platform/anim/FigureRig.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/world/Engine.h"
#include "run/Character.h"

namespace MyGame {

namespace {

using Platform::GameObject;
using Platform::Material;
using Platform::Mesh;
using Platform::Transform;
using MaterialPtr = std::shared_ptr<Material>;
using MeshPtr = std::shared_ptr<Mesh>;

// The one thing that tells a figure apart at a glance.
enum class Feature { Cap, Ponytail, Cape, SunHat, Mohawk, Bun, Beanie, Pigtails };

// The table fills this by position. The colours all have the same type, so swapping two of them,
// or two values in a row, still compiles and only shows on screen.
struct Look {
    const char* name;
    bool male;
    Feature feature;
    // `badge` is used by the portrait alone; the other colours also become materials of the
    // figure.
    glm::vec4 skin, shirt, sleeves, trousers, hair, accent, badge;
};

// Takes 0xRRGGBB and returns an opaque colour: 0xe53935 gives 229/255 = 0.90, 57/255 = 0.22 and
// 53/255 = 0.21.
constexpr glm::vec4 Rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

// In id order: name, gender, feature, then skin, shirt, sleeves, trousers, hair, accent and badge colours.
const Look Looks[] = {
    {"Character_Dash", true, Feature::Cap, Rgb(0xf2c7a5), Rgb(0xe53935), Rgb(0xe53935), Rgb(0x283593),
     Rgb(0x5d4037), Rgb(0xffffff), Rgb(0xffcdd2)},
    {"Character_Mia", false, Feature::Ponytail, Rgb(0xe0ac86), Rgb(0x00acc1), Rgb(0x00acc1), Rgb(0xfafafa),
     Rgb(0x3e2723), Rgb(0xff7043), Rgb(0xb2ebf2)},
    {"Character_Hugo", true, Feature::Cape, Rgb(0xc68642), Rgb(0xfdd835), Rgb(0xfdd835), Rgb(0x424242),
     Rgb(0x212121), Rgb(0x7b1fa2), Rgb(0xe1bee7)},
    {"Character_Luna", false, Feature::SunHat, Rgb(0xf5d0b5), Rgb(0xec407a), Rgb(0xec407a), Rgb(0xec407a),
     Rgb(0xffb300), Rgb(0xf0d58c), Rgb(0xfff59d)},
    {"Character_Kai", true, Feature::Mohawk, Rgb(0x8d5524), Rgb(0x43a047), Rgb(0xff9800), Rgb(0x5e35b1),
     Rgb(0x76ff03), Rgb(0x76ff03), Rgb(0xc8e6c9)},
    {"Character_Ivy", false, Feature::Bun, Rgb(0xf1c27d), Rgb(0x8e24aa), Rgb(0x8e24aa), Rgb(0xf48fb1),
     Rgb(0xb71c1c), Rgb(0xf48fb1), Rgb(0xf8bbd0)},
    {"Character_Otto", true, Feature::Beanie, Rgb(0xffdbac), Rgb(0x1e88e5), Rgb(0xffffff), Rgb(0x6d4c41),
     Rgb(0xffab40), Rgb(0x0d47a1), Rgb(0xbbdefb)},
    {"Character_Zoe", false, Feature::Pigtails, Rgb(0xa1665e), Rgb(0xffeb3b), Rgb(0xffeb3b), Rgb(0x1565c0),
     Rgb(0xff6f00), Rgb(0xff6f00), Rgb(0xffe0b2)},
};

// Figure proportions, in units; the hips pivot carries the body, the head pivot sits at the neck.
constexpr float HipHeight = 0.46f;
// Measured from the hips pivot, so the shoulders stand 0.46 + 0.30 = 0.76 above the ground.
constexpr float ShoulderHeight = 0.30f; // above the hips
// Puts the neck at 0.46 + 0.34 = 0.80 and, with a head 0.22 high, the crown at 1.02.
constexpr float NeckHeight = 0.34f;     // above the hips
constexpr float HeadRadius = 0.11f;
constexpr float ArmLength = 0.34f;
constexpr float LegLength = HipHeight + 0.02f; // reaches y = 0 with its round end

// Meshes shared by all figures; sizes that vary per part come from the part's scale.
struct Shapes {
    MeshPtr body = ShapeMeshes::Capsule(0.12f, 0.38f);
    MeshPtr head = ShapeMeshes::Sphere(HeadRadius);
    MeshPtr arm = ShapeMeshes::Capsule(0.045f, ArmLength, 8);
    MeshPtr leg = ShapeMeshes::Capsule(0.055f, LegLength, 8);
    // One unit across, so a part's scale reads directly as its size: a scale of 0.035 makes an eye
    // 0.035 wide. The box, cylinder and cone below are unit-sized for the same reason.
    MeshPtr ball = ShapeMeshes::Sphere(0.5f, 10, 6);
    MeshPtr box = ShapeMeshes::Box({1.0f, 1.0f, 1.0f});
    MeshPtr cylinder = ShapeMeshes::Cylinder(0.5f, 1.0f, 14);
    MeshPtr cone = ShapeMeshes::Cone(0.5f, 1.0f, 12);
};

// One set per look, shared by every instance of that figure. Recolouring one of these materials at
// run time would recolour all the copies.
struct Palette {
    MaterialPtr skin, shirt, sleeves, trousers, hair, accent, eyes;
};

MaterialPtr MakeMaterial(const std::string& name, glm::vec4 color) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = color;
    return material;
}

// The list below fills Palette by position and must keep the order of its fields. Names come out
// as "Character_Dash_Skin". The eyes have no colour in the table and are the same dark grey for
// every figure.
Palette MakePalette(const Look& look) {
    const std::string prefix = std::string(look.name) + "_";
    return {MakeMaterial(prefix + "Skin", look.skin),       MakeMaterial(prefix + "Shirt", look.shirt),
            MakeMaterial(prefix + "Sleeves", look.sleeves), MakeMaterial(prefix + "Trousers", look.trousers),
            MakeMaterial(prefix + "Hair", look.hair),       MakeMaterial(prefix + "Accent", look.accent),
            MakeMaterial(prefix + "Eyes", Rgb(0x212121))};
}

// A pivot has no mesh and keeps its scale untouched, so turning it swings whatever hangs below
// without stretching it.
Transform& AddPivot(Platform::Engine& engine, Transform& parent, const char* name, glm::vec3 position) {
    Transform& pivot = engine.CreateObject(name, &parent).GetTransform();
    pivot.SetLocalPosition(position);
    return pivot;
}

// The scale is set on the part itself, so parts should hang from pivots and not from each other; a
// child of a scaled part would inherit the stretch. The default rotation is the identity, as glm's
// quaternion constructor takes w first.
GameObject& AddPart(Platform::Engine& engine, Transform& parent, const char* name, const MeshPtr& mesh,
                    const MaterialPtr& material, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                    glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    GameObject& part = engine.CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(scale);
    part.GetTransform().SetLocalRotation(rotation);
    part.AddComponent<Platform::MeshFilter>().SetMesh(mesh);
    part.AddComponent<Platform::MeshRenderer>().SetMaterials({material});
    return part;
}

// A positive angle tips a part's top toward +z, the side the face is on, and lowers its front
// edge. The sun hat's 8 degrees therefore dip the brim over the eyes.
glm::quat Tilt(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

// A cap of hair over the top and back of the head, leaving the face free.
void AddHairCap(Platform::Engine& engine, Transform& head, const Shapes& shapes, const Palette& palette) {
    // At 0.235 wide it just encloses the head, which is 0.22. Set back by 0.02, its front ends at
    // 0.1175 - 0.02 = 0.0975, short of the face at 0.11, so the skin shows there.
    AddPart(engine, head, "Hair", shapes.ball, palette.hair, {0.0f, HeadRadius + 0.035f, -0.02f},
            glm::vec3(0.235f, 0.19f, 0.235f));
}

// Headwear and hair hang from the head pivot and follow its nods; the cape, its clasp and the
// skirts hang from the hips and follow the body. The switch has no default, so a new Feature adds
// no parts until it gets a case here, and DrawAvatar needs one as well.
void AddFeature(Platform::Engine& engine, const Look& look, Transform& hips, Transform& head,
                const Shapes& shapes, const Palette& palette) {
    // The crown of the head, 0.22 above the neck pivot, because the head sphere rests on that
    // pivot.
    const float top = HeadRadius * 2.0f;
    switch (look.feature) {
    case Feature::Cap:
        AddPart(engine, head, "Cap", shapes.ball, palette.shirt, {0.0f, HeadRadius + 0.04f, 0.0f},
                glm::vec3(0.235f, 0.17f, 0.235f));
        AddPart(engine, head, "CapBrim", shapes.box, palette.shirt, {0.0f, HeadRadius + 0.035f, 0.12f},
                glm::vec3(0.17f, 0.015f, 0.1f));
        AddPart(engine, head, "CapButton", shapes.ball, palette.accent, {0.0f, top + 0.02f, 0.0f},
                glm::vec3(0.03f));
        break;
    case Feature::Ponytail:
        AddHairCap(engine, head, shapes, palette);
        // Reuses the arm capsule: scaled, it is 0.34 * 0.6 = 0.204 long with a radius of 0.045 *
        // 1.4 = 0.063.
        AddPart(engine, head, "Ponytail", shapes.arm, palette.hair, {0.0f, HeadRadius + 0.0f, -0.15f},
                glm::vec3(1.4f, 0.6f, 1.4f), Tilt(-30.0f));
        AddPart(engine, head, "HairTie", shapes.ball, palette.accent, {0.0f, HeadRadius + 0.09f, -0.11f},
                glm::vec3(0.05f));
        break;
    case Feature::Cape:
        AddPart(engine, hips, "Cape", shapes.box, palette.accent, {0.0f, 0.1f, -0.14f},
                glm::vec3(0.3f, 0.42f, 0.02f), Tilt(-8.0f));
        AddPart(engine, hips, "CapeClasp", shapes.ball, palette.accent, {0.0f, 0.3f, 0.1f}, glm::vec3(0.05f));
        AddHairCap(engine, head, shapes, palette);
        break;
    case Feature::SunHat:
        AddHairCap(engine, head, shapes, palette);
        AddPart(engine, head, "HatBrim", shapes.cylinder, palette.accent, {0.0f, HeadRadius + 0.07f, 0.0f},
                glm::vec3(0.4f, 0.015f, 0.4f), Tilt(8.0f));
        AddPart(engine, head, "HatCrown", shapes.cylinder, palette.accent,
                {0.0f, HeadRadius + 0.11f, -0.005f}, glm::vec3(0.18f, 0.08f, 0.18f), Tilt(8.0f));
        // Takes the shirt's colour so that top and skirt read as one dress; the skirt of the Bun
        // figure takes the trousers' colour instead.
        AddPart(engine, hips, "Skirt", shapes.cone, palette.shirt, {0.0f, 0.02f, 0.0f},
                glm::vec3(0.34f, 0.26f, 0.34f));
        break;
    case Feature::Mohawk:
        AddPart(engine, head, "Mohawk", shapes.box, palette.hair, {0.0f, top, -0.01f},
                glm::vec3(0.035f, 0.08f, 0.2f));
        break;
    case Feature::Bun:
        AddHairCap(engine, head, shapes, palette);
        AddPart(engine, head, "Bun", shapes.ball, palette.hair, {0.0f, top + 0.03f, -0.03f}, glm::vec3(0.1f));
        AddPart(engine, hips, "Skirt", shapes.cone, palette.trousers, {0.0f, 0.02f, 0.0f},
                glm::vec3(0.32f, 0.22f, 0.32f));
        break;
    case Feature::Beanie:
        AddPart(engine, head, "Beanie", shapes.ball, palette.accent, {0.0f, HeadRadius + 0.04f, -0.005f},
                glm::vec3(0.24f, 0.19f, 0.24f));
        // At 0.245 the band is slightly wider than the beanie's 0.24, so it shows all the way
        // round instead of sinking into it.
        AddPart(engine, head, "BeanieBand", shapes.cylinder, palette.sleeves,
                {0.0f, HeadRadius + 0.035f, -0.005f}, glm::vec3(0.245f, 0.035f, 0.245f));
        AddPart(engine, head, "Pompom", shapes.ball, palette.sleeves, {0.0f, top + 0.04f, 0.0f},
                glm::vec3(0.07f));
        break;
    case Feature::Pigtails:
        AddHairCap(engine, head, shapes, palette);
        // The ball's inner side is at 0.13 - 0.05 = 0.08 from the middle, inside the head's radius
        // of 0.11, so no gap opens between them.
        AddPart(engine, head, "PigtailLeft", shapes.ball, palette.hair, {-0.13f, HeadRadius + 0.02f, -0.02f},
                glm::vec3(0.1f));
        AddPart(engine, head, "PigtailRight", shapes.ball, palette.hair, {0.13f, HeadRadius + 0.02f, -0.02f},
                glm::vec3(0.1f));
        break;
    }
}

// Runs once for each instantiated figure. The pivots come first because the parts, the trail slot
// and the rig all refer to them, and the references are held while more objects are created, so
// transforms must not move in memory.
void BuildFigure(Platform::Engine& engine, GameObject& root, int id, const Look& look, const Shapes& shapes,
                 const Palette& palette, const std::shared_ptr<Platform::Texture>& avatar) {
    Transform& rootTransform = root.GetTransform();
    // The root stays at ground level and the body starts at the hips, so placing the root places
    // the feet and the rig can move the body without touching the root.
    Transform& hips = AddPivot(engine, rootTransform, "Hips", {0.0f, HipHeight, 0.0f});
    GameObject& body = AddPart(engine, hips, "Body", shapes.body, palette.shirt, {0.0f, 0.16f, 0.0f});
    // Set on the body alone, so the figure asks for one shadow and not one for each small part.
    body.GetComponent<Platform::MeshRenderer>()->castShadow = true;

    Transform& head = AddPivot(engine, hips, "Neck", {0.0f, NeckHeight, 0.0f});
    AddPart(engine, head, "Head", shapes.head, palette.skin, {0.0f, HeadRadius, 0.0f});
    // The eye's centre is at z = 0.11 - 0.015 = 0.095 and its radius is 0.0175, so it stands a
    // little out of the face. This also makes +z the figure's front.
    AddPart(engine, head, "EyeLeft", shapes.ball, palette.eyes,
            {-0.04f, HeadRadius + 0.01f, HeadRadius - 0.015f}, glm::vec3(0.035f));
    AddPart(engine, head, "EyeRight", shapes.ball, palette.eyes,
            {0.04f, HeadRadius + 0.01f, HeadRadius - 0.015f}, glm::vec3(0.035f));

    // Limbs hang from their pivots at the shoulders and hip joints.
    Transform& leftArm = AddPivot(engine, hips, "ShoulderLeft", {-0.165f, ShoulderHeight, 0.0f});
    Transform& rightArm = AddPivot(engine, hips, "ShoulderRight", {0.165f, ShoulderHeight, 0.0f});
    // The centre lies at 0.045 - 0.17 = -0.125, which puts the arm's top 0.045 above the shoulder.
    // That equals the capsule's radius, so the arm turns about the middle of its round end and the
    // joint stays closed.
    AddPart(engine, leftArm, "ArmLeft", shapes.arm, palette.sleeves, {0.0f, 0.045f - ArmLength * 0.5f, 0.0f});
    AddPart(engine, rightArm, "ArmRight", shapes.arm, palette.sleeves,
            {0.0f, 0.045f - ArmLength * 0.5f, 0.0f});
    // Centred on the arm's lower tip, 0.295 below the shoulder, and at 0.1 a little wider than the
    // arm's 0.09.
    AddPart(engine, leftArm, "HandLeft", shapes.ball, palette.skin, {0.0f, 0.045f - ArmLength, 0.0f},
            glm::vec3(0.1f));
    AddPart(engine, rightArm, "HandRight", shapes.ball, palette.skin, {0.0f, 0.045f - ArmLength, 0.0f},
            glm::vec3(0.1f));
    // With a leg radius of 0.055, an offset of 0.065 to each side leaves a gap of 0.02 between the
    // legs.
    Transform& leftLeg = AddPivot(engine, hips, "HipLeft", {-0.065f, 0.0f, 0.0f});
    Transform& rightLeg = AddPivot(engine, hips, "HipRight", {0.065f, 0.0f, 0.0f});
    // The centre is 0.24 - 0.02 = 0.22 below the hip joint and half the length is 0.24, so the
    // foot ends 0.46 below it, exactly at the ground.
    AddPart(engine, leftLeg, "LegLeft", shapes.leg, palette.trousers,
            {0.0f, -LegLength * 0.5f + 0.02f, 0.0f});
    AddPart(engine, rightLeg, "LegRight", shapes.leg, palette.trousers,
            {0.0f, -LegLength * 0.5f + 0.02f, 0.0f});

    AddFeature(engine, look, hips, head, shapes, palette);
    // Just behind the back, as the body's radius is 0.12. Being a child of the hips, the slot
    // follows the body's movement.
    Transform& slot = AddPivot(engine, hips, "TrailSlot", {0.0f, 0.24f, -0.13f});

    Character& character = root.AddComponent<Character>();
    character.SetCharacterId(id);
    character.SetAvatar(avatar);
    character.SetTrailSlot(&slot);
    character.Male = look.male;

    auto& animator = root.AddComponent<Platform::Animator>();
    using Type = Platform::Animator::ParameterType;
    // Parameters are found by these strings, so code that sets them has to use the same spelling,
    // including the mixed capitals.
    animator.AddParameter("RunSpeed", Type::Float);
    animator.AddParameter("isRunning", Type::Bool);
    for (const char* trigger : {"JumpUp", "JumpDown", "AfterJump", "Victory1", "Victory2", "Victory3"})
        animator.AddParameter(trigger, Type::Trigger);

    // The pivots are told apart by position alone: hips, left leg, right leg, left arm, right arm,
    // head. Since they share one type, a changed order would compile and move the wrong limbs.
    root.AddComponent<Platform::FigureRig>().SetPivots(
        {&hips, &leftLeg, &rightLeg, &leftArm, &rightArm, &head});
}

// Scales only the colour and keeps alpha, so a shade of an opaque colour stays opaque. Factors
// below 1 darken: 0.7 turns a channel of 1.0 into 0.7.
glm::vec4 Darker(glm::vec4 color, float factor) {
    return {glm::vec3(color) * factor, color.a};
}

// A head-and-shoulders portrait on a round badge in the figure's colours, drawn when first shown (the
// looks are the program's own table).
std::shared_ptr<Platform::Texture> DrawAvatar(const Look& look) {
    // The painter holds the look by reference and runs later than this call, so the look must
    // outlive it. Rows of the static table do; a local copy would leave the reference dangling.
    return PixelCanvas::Picture(128, 128, std::string(look.name) + "_Avatar", [&look](PixelCanvas& canvas) {
        // Starts fully transparent, so the corners outside the round badge stay clear.
        canvas.Clear(glm::vec4(0.0f));
        const glm::vec2 centre(64.0f, 64.0f);
        canvas.FillCircle(centre, 63.0f, Darker(look.badge, 0.7f));
        // Drawn over the darker disc of radius 63, this leaves a rim 5 pixels wide.
        canvas.FillCircle(centre, 58.0f, look.badge);
        // Set after the rim is drawn: the shoulders and the cape reach past the badge and would
        // otherwise paint over it.
        canvas.SetClipCircle(centre, 58.0f);

        // Behind the head and shoulders.
        if (look.feature == Feature::Cape)
            canvas.FillEllipse({64.0f, 126.0f}, {58.0f, 40.0f}, look.accent);
        // It spans x 79 to 101 and the head, painted later, ends at 64 + 27 = 91, so only the
        // outer part shows beside it.
        if (look.feature == Feature::Ponytail)
            canvas.FillEllipse({90.0f, 74.0f}, {11.0f, 22.0f}, look.hair);
        if (look.feature == Feature::Pigtails) {
            canvas.FillCircle({33.0f, 64.0f}, 13.0f, look.hair);
            canvas.FillCircle({95.0f, 64.0f}, 13.0f, look.hair);
        }

        canvas.FillEllipse({64.0f, 130.0f}, {46.0f, 36.0f}, look.shirt);
        // An exact comparison is enough, because equal hex values go through the same conversion
        // and give equal floats.
        if (look.sleeves != look.shirt) {
            // Colour-blocked shoulders.
            canvas.FillEllipse({30.0f, 124.0f}, {16.0f, 24.0f}, look.sleeves);
            canvas.FillEllipse({98.0f, 124.0f}, {16.0f, 24.0f}, look.sleeves);
        }
        // The cape went down before the shirt, but its clasp has to come after, or the shirt would
        // cover it.
        if (look.feature == Feature::Cape)
            canvas.FillCircle({64.0f, 98.0f}, 5.0f, look.accent);
        // A little darker than the face so that the chin stands out. It begins at y 80, above the
        // chin at 62 + 27 = 89, and the head drawn next covers the overlap.
        canvas.FillRoundedRect({56.0f, 80.0f}, {72.0f, 100.0f}, 4.0f, Darker(look.skin, 0.9f));
        canvas.FillCircle({64.0f, 62.0f}, 27.0f, look.skin);

        // Hair and headwear over the head.
        const auto hairCap = [&] {
            canvas.FillEllipse({64.0f, 48.0f}, {28.5f, 17.0f}, look.hair);
            canvas.FillEllipse({64.0f, 52.0f}, {22.0f, 8.0f}, look.hair);
        };
        // Mirrors the cases of AddFeature in two dimensions, and the two have to be kept in step
        // for the portrait to match the figure. Within a case, later shapes cover earlier ones.
        switch (look.feature) {
        case Feature::Cap:
            canvas.FillEllipse({64.0f, 44.0f}, {29.0f, 16.0f}, look.shirt);
            canvas.FillRoundedRect({34.0f, 50.0f}, {100.0f, 57.0f}, 3.5f, Darker(look.shirt, 0.8f));
            canvas.FillCircle({64.0f, 30.0f}, 3.5f, look.accent);
            break;
        case Feature::Ponytail:
            hairCap();
            canvas.FillCircle({88.0f, 52.0f}, 5.0f, look.accent);
            break;
        case Feature::Cape:
            hairCap();
            break;
        case Feature::SunHat:
            hairCap();
            canvas.FillRoundedRect({46.0f, 20.0f}, {82.0f, 44.0f}, 8.0f, look.accent);
            canvas.FillRoundedRect({46.0f, 34.0f}, {82.0f, 40.0f}, 1.0f, look.shirt);
            // Painted last so that the brim, from y 36 to 52, hides the lower end of the crown at
            // 44.
            canvas.FillEllipse({64.0f, 44.0f}, {50.0f, 8.0f}, look.accent);
            break;
        case Feature::Mohawk:
            canvas.FillRoundedRect({57.0f, 14.0f}, {71.0f, 42.0f}, 6.0f, look.hair);
            break;
        case Feature::Bun:
            // Comes before the hair so that the bun's lower part, which reaches y 38, tucks in
            // behind hair that starts at 31.
            canvas.FillCircle({64.0f, 26.0f}, 12.0f, look.hair);
            hairCap();
            break;
        case Feature::Beanie:
            canvas.FillEllipse({64.0f, 46.0f}, {29.0f, 19.0f}, look.accent);
            canvas.FillRoundedRect({35.0f, 46.0f}, {93.0f, 55.0f}, 4.0f, look.sleeves);
            canvas.FillCircle({64.0f, 25.0f}, 8.0f, look.sleeves);
            break;
        case Feature::Pigtails:
            hairCap();
            canvas.FillCircle({38.0f, 62.0f}, 4.0f, look.accent);
            canvas.FillCircle({90.0f, 62.0f}, 4.0f, look.accent);
            break;
        }

        // The face: eyes and a small smile.
        const glm::vec4 ink = Rgb(0x212121);
        // The eyes begin at y 62.5 while the hair can reach down to 48 + 17 = 65, so the face has
        // to be painted after the hair.
        canvas.FillCircle({54.0f, 66.0f}, 3.5f, ink);
        canvas.FillCircle({74.0f, 66.0f}, 3.5f, ink);
        // Rows count downward, so the middle point at y 80 lies below the corners at 77 and the
        // two strokes form a smile.
        canvas.FillLine({57.0f, 77.0f}, {64.0f, 80.0f}, 2.5f, Darker(look.skin, 0.55f));
        canvas.FillLine({64.0f, 80.0f}, {71.0f, 77.0f}, 2.5f, Darker(look.skin, 0.55f));
        canvas.ClearClip();
    });
}

} // namespace

// Makes the shapes and palettes right away, but builds no figure; that is left to the stored
// builders. They hold shared pointers, so the art lives as long as a prefab that needs it.
std::vector<Platform::Prefab> MakeCharacterPrefabs() {
    const auto shapes = std::make_shared<const Shapes>();
    std::vector<Platform::Prefab> prefabs;
    int id = 0;
    for (const Look& look : Looks) {
        // Counted up before use, so the first row gets id 1 and not 0.
        ++id;
        auto palette = std::make_shared<const Palette>(MakePalette(look));
        auto avatar = DrawAvatar(look);
        // The id is captured by value, so later rounds of the loop do not change it. The look is
        // captured by reference, which here means the row of the static table and not the loop
        // variable, so it remains valid after the loop ends.
        prefabs.emplace_back(
            look.name, [id, &look, shapes, palette, avatar](Platform::Engine& engine, GameObject& root) {
                BuildFigure(engine, root, id, look, *shapes, *palette, avatar);
            });
    }
    return prefabs;
}

} // namespace MyGame
