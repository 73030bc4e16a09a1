// The characters: one rig of 17 joints shared by the heroes and the
// skeleton, so every clip plays on every character. Each body part is a
// box bound whole to one joint. The rest pose stands with the arms hanging;
// no joint is turned in it, so a joint's bind matrix is its position alone.
//
// Angles in the clips are degrees about X, Y, Z (applied Z, X, Y). With the
// model facing +Z: a negative X turn swings an arm or leg forward, a
// positive X turn bends a knee back or leans the spine forward; a positive
// Z turn lifts the left arm sideways (its right twin turns the other way).

#include <iterator>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "tools/modelgen/MeshBuilder.h"
#include "tools/modelgen/ModelCatalog.h"
#include "tools/modelgen/ProceduralTextures.h"

namespace modelgen {
namespace {

// One row of the rig table. Positions are absolute, which keeps them easy to compare with the box
// coordinates further down; StartRig turns them into offsets from the parent.
struct JointSpec {
    const char* name;
    // Must name an earlier row: StartRig reads the parent's node index while it walks the table
    // from the top.
    int parent;  // into kJoints, -1 for the top
    glm::vec3 rest;  // where it sits in the rest pose, model space
};

// Sideways distance of the arm and leg joints from the middle, in metres. The body builders place
// the limb boxes with the same constants, so a change here moves joint and mesh together.
constexpr float kArmX = 0.25f, kLegX = 0.1f;
// Row order is a contract. The Joint enum indexes this table, the skin lists its joints in this
// order, and parents stand before children. The names are also the keys that poses and clips look
// joints up by.
const JointSpec kJoints[] = {
    {"Hips", -1, {0, 0.95f, 0}},
    {"Spine", 0, {0, 1.07f, 0}},
    {"Chest", 1, {0, 1.24f, 0}},
    {"Neck", 2, {0, 1.5f, 0}},
    {"Head", 3, {0, 1.58f, 0}},
    {"UpperArm_L", 2, {kArmX, 1.46f, 0}},
    {"LowerArm_L", 5, {kArmX, 1.18f, 0}},
    {"Hand_L", 6, {kArmX, 0.93f, 0}},
    {"UpperArm_R", 2, {-kArmX, 1.46f, 0}},
    {"LowerArm_R", 8, {-kArmX, 1.18f, 0}},
    {"Hand_R", 9, {-kArmX, 0.93f, 0}},
    {"UpperLeg_L", 0, {kLegX, 0.91f, 0}},
    {"LowerLeg_L", 11, {kLegX, 0.5f, 0}},
    {"Foot_L", 12, {kLegX, 0.085f, 0}},
    {"UpperLeg_R", 0, {-kLegX, 0.91f, 0}},
    {"LowerLeg_R", 14, {-kLegX, 0.5f, 0}},
    {"Foot_R", 15, {-kLegX, 0.085f, 0}},
};
// Taken from the table, so the loops over joints follow when a row is added; the enum below has to
// be extended by hand.
constexpr int kJointCount = static_cast<int>(std::size(kJoints));
// Values equal the row numbers of kJoints: HandR is 10, the "Hand_R" row, whose parent 9 is
// LowerArmR. Inserting a joint means changing both lists at the same place and renumbering the
// parents after it.
enum Joint { Hips, Spine, ChestJ, Neck, Head, UpperArmL, LowerArmL, HandL, UpperArmR, LowerArmR, HandR,
             UpperLegL, LowerLegL, FootL, UpperLegR, LowerLegR, FootR };
// Stands after kJoints because it reads the table, and globals in one file are initialised in the
// order they are defined.
const glm::vec3 kHipsRest = kJoints[Hips].rest;

// Palette swatches.
enum Slot { Skin, Hair, Eyes, Torso, Trim, Sleeves, Hands, Belt, Legs, Boots, Hat, HatTrim, Cloak, Metal, Bone, Dark };

// ---- clips ----

struct Pose {
    // Keyed by the joint names of kJoints. MakeClip looks up just those names, so a misspelt key
    // has no effect and raises no error.
    std::map<std::string, glm::vec3> angles;  // joints not named stay unturned
    // An absolute position, not an offset from the rest pose: MakeClip writes it as it is into the
    // translation of the Hips node.
    glm::vec3 hips = kHipsRest;
};
using Turns = std::initializer_list<std::pair<const char*, glm::vec3>>;

// The relaxed stance that clips start from. It is not the bind pose: the arms stand 6 degrees off
// the body and the elbows bend 10 degrees, while in the bind pose no joint is turned.
Pose Rest() {
    Pose p;
    p.angles = {{"UpperArm_L", {0, 0, 6}}, {"UpperArm_R", {0, 0, -6}}, {"LowerArm_L", {-10, 0, 0}},
                {"LowerArm_R", {-10, 0, 0}}};
    return p;
}
// A turn given here replaces the base's turn for that joint and is not added to it: "UpperArm_L"
// at 8 over the 6 of Rest() gives 8, not 14. Joints left out keep the base's turn, and hips is
// absolute.
Pose With(Pose base, Turns turns, glm::vec3 hips) {
    for (const auto& [name, a] : turns) base.angles[name] = a;
    base.hips = hips;
    return base;
}
// Keeps the hips of the base, so a pose derived from a lowered one stays lowered.
Pose With(Pose base, Turns turns) {
    // Copied out first, since the arguments of the call below may be evaluated in any order and
    // one of them moves base away.
    const glm::vec3 hips = base.hips;
    return With(std::move(base), turns, hips);
}
// The same pose on the other side: left and right swap, turns about Y and Z flip.
Pose Mirror(const Pose& p) {
    // Starts empty, so a joint the source leaves out has no entry on the other side either.
    // Mirroring twice gives the first pose back.
    Pose m;
    for (const auto& [name, a] : p.angles) {
        std::string other = name;
        // Names without a side, such as "Spine", pass through and only have their angles changed.
        if (other.ends_with("_L")) other.back() = 'R';
        else if (other.ends_with("_R")) other.back() = 'L';
        // Reflection across the plane x = 0 keeps turns about X and reverses the other two.
        // "UpperArm_L" at {20, 0, 5} becomes "UpperArm_R" at {20, 0, -5}, and a Hips turn of {0,
        // 5, 0} becomes {0, -5, 0}.
        m.angles[other] = {a.x, -a.y, -a.z};
    }
    m.hips = {-p.hips.x, p.hips.y, p.hips.z};
    return m;
}

// Turns a list of (time, pose) keys into channels: one rotation channel for each joint and one
// translation channel for the hips. Value k of a channel belongs to time k, which Placements and
// RestOnFloor rely on when they index by key. The joint nodes must already be in the model, and
// the times must be given in rising order.
ClipData MakeClip(const Model& model, const std::string& name, bool loop, const std::vector<std::pair<float, Pose>>& keys) {
    ClipData clip;
    clip.name = name;
    clip.loop = loop;
    for (const auto& k : keys) clip.times.push_back(k.first);
    // Every joint is keyed in every clip, so a clip never inherits a turn
    // another clip left behind.
    for (int j = 0; j < kJointCount; ++j) {
        ChannelData ch;
        // Found by name, so the joint names have to stay unique among the nodes of the model.
        ch.node = model.FindNode(kJoints[j].name);
        ch.path = ChannelPath::Rotation;
        for (const auto& k : keys) {
            const auto it = k.second.angles.find(kJoints[j].name);
            // A joint the pose does not name gets a zero turn, not the turn it had at the key
            // before.
            const glm::quat q = Euler(it == k.second.angles.end() ? glm::vec3(0) : it->second);
            // Stored x, y, z, w, the order glTF uses; glm's constructor takes w first, so
            // Placements has to reorder when it reads the value back.
            ch.values.emplace_back(q.x, q.y, q.z, q.w);
        }
        clip.channels.push_back(std::move(ch));
    }
    // Just the hips move; the other joints keep their bone offsets, so limbs never stretch. The
    // Hips node therefore has two channels, this one and its rotation from the loop.
    ChannelData hips;
    hips.node = model.FindNode(kJoints[Hips].name);
    hips.path = ChannelPath::Translation;
    // Values are four wide for both kinds of channel; the fourth is padding for a translation.
    for (const auto& k : keys) hips.values.emplace_back(k.second.hips, 0);
    clip.channels.push_back(std::move(hips));
    return clip;
}

// Builds idle, walk, run, attack, cast, hit and die for one model. The archer flag chooses between
// two clips that are both named "attack", so a caller can play "attack" without knowing the
// weapon. Looping clips end on the pose they began with; the others return to rest, except die.
std::vector<ClipData> Clips(const Model& model, bool archer) {
    const Pose rest = Rest();
    std::vector<ClipData> clips;

    // The chest and head lean against the spine's turn, and the hips sink by 5 mm.
    const Pose breathe = With(rest,
                              {{"Spine", {1, 0, 0}}, {"Chest", {-2, 0, 0}}, {"Head", {-3, 6, 0}},
                               {"UpperArm_L", {0, 0, 8}}, {"UpperArm_R", {0, 0, -8}}},
                              kHipsRest + glm::vec3(0, -0.005f, 0));
    // The first and last keys are the same pose, so the loop closes without a jump.
    clips.push_back(MakeClip(model, "idle", true, {{0, rest}, {1.2f, breathe}, {2.4f, rest}}));

    // Left foot down in front, then the right leg passing under the body.
    const Pose contact = With(rest,
                              {{"UpperLeg_L", {-28, 0, 0}}, {"LowerLeg_L", {6, 0, 0}}, {"Foot_L", {8, 0, 0}},
                               {"UpperLeg_R", {18, 0, 0}}, {"LowerLeg_R", {22, 0, 0}}, {"Foot_R", {-15, 0, 0}},
                               {"UpperArm_L", {20, 0, 5}}, {"LowerArm_L", {-12, 0, 0}},
                               {"UpperArm_R", {-20, 0, -5}}, {"LowerArm_R", {-25, 0, 0}},
                               {"Hips", {0, 5, 0}}, {"Spine", {3, 0, 0}}, {"Chest", {0, -6, 0}}},
                              kHipsRest + glm::vec3(0, -0.02f, 0));
    // The right knee bends 45 degrees so that the foot clears the ground as it swings through. The
    // hips are 2.5 cm higher than at contact (+0.005 against -0.02), which gives the walk its bob.
    const Pose passing = With(rest,
                              {{"UpperLeg_L", {-2, 0, 0}}, {"LowerLeg_L", {4, 0, 0}}, {"Foot_L", {-2, 0, 0}},
                               {"UpperLeg_R", {-20, 0, 0}}, {"LowerLeg_R", {45, 0, 0}}, {"Foot_R", {-10, 0, 0}},
                               {"UpperArm_L", {0, 0, 5}}, {"LowerArm_L", {-15, 0, 0}},
                               {"UpperArm_R", {0, 0, -5}}, {"LowerArm_R", {-15, 0, 0}},
                               {"Spine", {3, 0, 0}}},
                              kHipsRest + glm::vec3(0, 0.005f, 0));
    // Two poses make the whole cycle: the second half is the first one mirrored, half a second
    // later. A change to contact or passing therefore alters both steps alike.
    clips.push_back(MakeClip(model, "walk", true,
                             {{0, contact}, {0.25f, passing}, {0.5f, Mirror(contact)}, {0.75f, Mirror(passing)},
                              {1.0f, contact}}));

    // The spine leans 14 degrees forward and the neck turns back by 8, so the face drops by 6
    // degrees and not by the full lean.
    const Pose stride = With(rest,
                             {{"UpperLeg_L", {-50, 0, 0}}, {"LowerLeg_L", {25, 0, 0}}, {"Foot_L", {10, 0, 0}},
                              {"UpperLeg_R", {25, 0, 0}}, {"LowerLeg_R", {60, 0, 0}}, {"Foot_R", {-10, 0, 0}},
                              {"UpperArm_L", {40, 0, 8}}, {"LowerArm_L", {-70, 0, 0}},
                              {"UpperArm_R", {-45, 0, -8}}, {"LowerArm_R", {-80, 0, 0}},
                              {"Hips", {0, 6, 0}}, {"Spine", {14, 0, 0}}, {"Chest", {0, -10, 0}}, {"Neck", {-8, 0, 0}}},
                             kHipsRest + glm::vec3(0, -0.05f, 0));
    // Built from rest, not from stride, so "Foot_L", which is not named here, is unturned. The
    // hips rise 8 cm from stride to flight, from -0.05 to +0.03.
    const Pose flight = With(rest,
                             {{"UpperLeg_L", {-5, 0, 0}}, {"LowerLeg_L", {15, 0, 0}},
                              {"UpperLeg_R", {-35, 0, 0}}, {"LowerLeg_R", {95, 0, 0}}, {"Foot_R", {-5, 0, 0}},
                              {"UpperArm_L", {0, 0, 8}}, {"LowerArm_L", {-75, 0, 0}},
                              {"UpperArm_R", {0, 0, -8}}, {"LowerArm_R", {-75, 0, 0}},
                              {"Spine", {14, 0, 0}}, {"Neck", {-8, 0, 0}}},
                             kHipsRest + glm::vec3(0, 0.03f, 0));
    // Mirrored halves as in the walk, with a step every 0.32 seconds.
    clips.push_back(MakeClip(model, "run", true,
                             {{0, stride}, {0.16f, flight}, {0.32f, Mirror(stride)}, {0.48f, Mirror(flight)},
                              {0.64f, stride}}));

    // The hand turn of 90 undoes the -90 of the upper arm, and the elbow is set to 0 in place of
    // the 10 degrees of Rest(), so the turns about X add up to 0 and the bow stays upright in the
    // raised hand. In the same way the head's 20 undoes the chest's -20 and keeps the face on the
    // target.
    if (archer) {
        // Bow arm out in front, the drawing hand pulled back to the chest.
        const Pose draw = With(rest,
                               {{"UpperArm_L", {-90, 0, 0}}, {"LowerArm_L", {0, 0, 0}}, {"Hand_L", {90, 0, 0}},
                                {"UpperArm_R", {0, 0, -85}}, {"LowerArm_R", {-130, 0, 0}},
                                {"Chest", {0, -20, 0}}, {"Head", {0, 20, 0}},
                                {"UpperLeg_L", {-12, 0, 0}}, {"UpperLeg_R", {10, 0, 0}}});
        // Differs from draw by 10 degrees at the elbow, so the archer keeps pulling slightly
        // during the quarter second of aiming.
        const Pose held = With(draw, {{"LowerArm_R", {-140, 0, 0}}});
        // The drawing elbow opens from -140 to -80 in 0.07 seconds, which reads as the string
        // being let go.
        const Pose loose = With(draw, {{"UpperArm_R", {0, 0, -95}}, {"LowerArm_R", {-80, 0, 0}}});
        // Must keep the name "attack", the same as the clip in the other branch.
        clips.push_back(MakeClip(model, "attack", false,
                                 {{0, rest}, {0.3f, draw}, {0.55f, held}, {0.62f, loose}, {0.9f, rest}}));
    } else {
        // Weapon raised behind the head, brought down across the body.
        const Pose windUp = With(rest,
                                 {{"UpperArm_R", {-170, 0, -10}}, {"LowerArm_R", {-60, 0, 0}},
                                  {"UpperArm_L", {-30, 0, 15}}, {"Chest", {0, -25, 0}}, {"Spine", {-8, 0, 0}},
                                  {"UpperLeg_L", {-15, 0, 0}}, {"LowerLeg_L", {15, 0, 0}},
                                  {"UpperLeg_R", {10, 0, 0}}, {"LowerLeg_R", {15, 0, 0}}},
                                 kHipsRest + glm::vec3(0, -0.02f, 0));
        // The chest swings from -25 to 25 degrees within 0.15 seconds, and the hips drop 5 cm and
        // shift 4 cm forward to put weight behind the blow.
        const Pose strike = With(rest,
                                 {{"UpperArm_R", {-70, 0, -5}}, {"LowerArm_R", {-10, 0, 0}}, {"Hand_R", {50, 0, 0}},
                                  {"UpperArm_L", {10, 0, 20}}, {"Chest", {0, 25, 0}}, {"Spine", {15, 0, 0}},
                                  {"UpperLeg_L", {-30, 0, 0}}, {"LowerLeg_L", {35, 0, 0}},
                                  {"UpperLeg_R", {15, 0, 0}}, {"LowerLeg_R", {10, 0, 0}}},
                                 kHipsRest + glm::vec3(0, -0.05f, 0.04f));
        // Derived from strike without giving hips, so the lowered, forward stance is kept until
        // the way back to rest.
        const Pose follow = With(strike, {{"UpperArm_R", {-40, 0, -5}}, {"Chest", {0, 20, 0}}, {"Spine", {12, 0, 0}}});
        clips.push_back(MakeClip(model, "attack", false,
                                 {{0, rest}, {0.3f, windUp}, {0.45f, strike}, {0.6f, follow}, {0.9f, rest}}));
    }

    const Pose raise = With(rest,
                            {{"UpperArm_L", {-120, 0, 15}}, {"UpperArm_R", {-120, 0, -15}},
                             {"LowerArm_L", {-15, 0, 0}}, {"LowerArm_R", {-15, 0, 0}},
                             {"Spine", {-6, 0, 0}}, {"Head", {-12, 0, 0}}});
    // Both arms come down from -120 to -85 degrees, about level with the shoulders, while the body
    // leans forward.
    const Pose thrust = With(rest,
                             {{"UpperArm_L", {-85, 0, 8}}, {"UpperArm_R", {-85, 0, -8}},
                              {"LowerArm_L", {-5, 0, 0}}, {"LowerArm_R", {-5, 0, 0}}, {"Spine", {8, 0, 0}},
                              {"UpperLeg_L", {-15, 0, 0}}, {"LowerLeg_L", {10, 0, 0}}, {"UpperLeg_R", {8, 0, 0}}},
                             kHipsRest + glm::vec3(0, -0.02f, 0.03f));
    // The thrust pose is keyed twice, at 0.7 and 0.95, which holds it still for a quarter of a
    // second.
    clips.push_back(MakeClip(model, "cast", false,
                             {{0, rest}, {0.35f, raise}, {0.7f, thrust}, {0.95f, thrust}, {1.3f, rest}}));

    // The body is thrown back: the spine, chest and head turns about X are negative and the hips
    // slide 4 cm towards -Z.
    const Pose recoil = With(rest,
                             {{"Spine", {-14, 0, 4}}, {"Chest", {-10, 8, 0}}, {"Head", {-18, 0, 0}},
                              {"UpperArm_L", {15, 0, 25}}, {"UpperArm_R", {15, 0, -25}}},
                             kHipsRest + glm::vec3(0, -0.01f, -0.04f));
    const Pose recover = With(rest,
                              {{"Spine", {-6, 0, 2}}, {"Chest", {-4, 4, 0}}, {"Head", {-8, 0, 0}},
                               {"UpperArm_L", {6, 0, 14}}, {"UpperArm_R", {6, 0, -14}}},
                              kHipsRest + glm::vec3(0, 0, -0.02f));
    // Fast in and slow out: recoil is reached after 0.08 seconds, and the way back to rest takes
    // 0.37.
    clips.push_back(MakeClip(model, "hit", false, {{0, rest}, {0.08f, recoil}, {0.22f, recover}, {0.45f, rest}}));

    // Knees give, the body tips back and lands flat; the last pose holds.
    const Pose buckle = With(rest,
                             {{"Spine", {-12, 0, 0}}, {"Head", {-15, 0, 0}},
                              {"UpperLeg_L", {-25, 0, 0}}, {"LowerLeg_L", {50, 0, 0}},
                              {"UpperLeg_R", {-25, 0, 0}}, {"LowerLeg_R", {50, 0, 0}},
                              {"UpperArm_L", {0, 0, 25}}, {"UpperArm_R", {0, 0, -25}}},
                             {0, 0.82f, -0.05f});
    // Turning the hips tips the whole figure, as the other joints hang below them. The hips also
    // move down and back so that the body falls rather than spins in place.
    const Pose tipping = With(rest,
                              {{"Hips", {-45, 0, 0}}, {"Spine", {-8, 0, 0}}, {"Head", {-10, 0, 0}},
                               {"LowerLeg_L", {30, 0, 0}}, {"LowerLeg_R", {30, 0, 0}},
                               {"UpperArm_L", {-30, 0, 40}}, {"UpperArm_R", {-30, 0, -40}}},
                              {0, 0.55f, -0.25f});
    // At -90 degrees about X the head points to -Z and the face looks up, so the figure lies on
    // its back. The height of 0.13 is a first estimate that RestOnFloor corrects for the mesh at
    // hand.
    const Pose down = With(rest,
                           {{"Hips", {-90, 0, 0}}, {"Head", {0, 25, 0}},
                            {"LowerLeg_L", {8, 0, 0}}, {"LowerLeg_R", {8, 0, 0}}, {"Foot_L", {20, 0, 0}},
                            {"Foot_R", {20, 0, 0}}, {"UpperArm_L", {0, 0, 70}}, {"UpperArm_R", {0, 0, -70}},
                            {"LowerArm_L", {-20, 0, 0}}, {"LowerArm_R", {-20, 0, 0}}},
                           {0, 0.13f, -0.3f});
    // A small change from down, so the body comes to rest instead of stopping dead.
    const Pose settled = With(down, {{"Head", {0, 30, 0}}, {"LowerLeg_L", {5, 0, 0}}, {"LowerLeg_R", {5, 0, 0}}},
                              {0, 0.12f, -0.3f});
    // FinishRig finds this clip by its name and treats its last two keys as lying on the floor. A
    // key added after settled, or a standing pose among the last two, would be shifted as well.
    clips.push_back(MakeClip(model, "die", false,
                             {{0, rest}, {0.3f, buckle}, {0.7f, tipping}, {1.05f, down}, {1.4f, settled}}));
    // The clips are complete but for the height of the hips in the last two keys of die.
    return clips;
}

// Node placements in model space, with the keys of `clip` at `key` (none: the rest pose).
std::vector<glm::mat4> Placements(const Model& model, const ClipData* clip, std::size_t key) {
    // Local translations and rotations start from the nodes' own values; a clip then overwrites
    // those it has channels for.
    std::vector<glm::vec3> t;
    std::vector<glm::quat> q;
    for (const NodeData& n : model.nodes) t.push_back(n.translation), q.push_back(n.rotation);
    if (clip) {
        for (const ChannelData& ch : clip->channels) {
            // Needs key to be less than the number of keys in the clip.
            const glm::vec4 v = ch.values[key];
            // glm::quat takes w first, while the channel stores it last.
            if (ch.path == ChannelPath::Rotation) q[static_cast<std::size_t>(ch.node)] = glm::quat(v.w, v.x, v.y, v.z);
            else t[static_cast<std::size_t>(ch.node)] = glm::vec3(v);
        }
    }
    std::vector<glm::mat4> world(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const glm::mat4 local = glm::translate(glm::mat4(1), t[i]) * glm::mat4_cast(q[i]);
        const int parent = model.nodes[i].parent;
        // Correct in a single pass because AddNode was called for parents before their children; a
        // child listed earlier would be multiplied by a matrix not yet filled in.
        world[i] = parent < 0 ? local : world[static_cast<std::size_t>(parent)] * local;  // parents come first
    }
    return world;
}

// Moves the hips of a lying pose up or down until the lowest corner of the
// body touches the floor; how far depends on what the class wears.
void RestOnFloor(Model& model, const MeshData& body, const std::vector<int>& joints, ClipData& clip, std::size_t key) {
    // The rest matrices are needed because the vertices are in model space as modelled in the bind
    // pose. Undoing a joint's rest placement and applying its posed one carries a vertex along
    // with the joint.
    const std::vector<glm::mat4> rest = Placements(model, nullptr, 0), posed = Placements(model, &clip, key);
    // A starting value above any real vertex; the body must have at least one vertex for the
    // result to mean something.
    float lowest = 1e9f;
    for (const Primitive& prim : body.primitives) {
        for (const Vertex& v : prim.vertices) {
            // A vertex stores an index into the skin's joint list, and joints maps that to a node.
            // Reading the first influence alone is enough as long as each box is bound whole to
            // one joint.
            const auto node = static_cast<std::size_t>(joints[v.joints[0]]);
            // Measures the body mesh alone; a weapon in the hand does not count and may reach
            // below the floor.
            lowest = std::min(lowest, (posed[node] * glm::inverse(rest[node]) * glm::vec4(v.position, 1)).y);
        }
    }
    for (ChannelData& ch : clip.channels) {
        // Shifts this key alone. With the lowest corner at -0.03 the hips rise by 0.03; with it at
        // 0.02 they sink by 0.02. Since the other joints hang from the hips, the whole body moves
        // by the same amount.
        if (ch.path == ChannelPath::Translation) ch.values[key].y -= lowest;
    }
}

// ---- bodies ----

// A box centred on (x, z) in plan, from y0 to y1.
void Part(MeshBuilder& b, int slot, float x, float hx, float y0, float y1, float z0, float z1) {
    // The width is given as a half: x = 0.25 with hx = 0.055 spans 0.195 to 0.305. The depth is
    // given by its two ends, so a part can sit forward or back. The box belongs to the joint
    // chosen last with Joint().
    b.Swatch(slot);
    b.Box({x - hx, y0, z0}, {x + hx, y1, z1});
}

// A character under construction. StartRig makes the nodes and the material, HumanBody or
// SkeletonBody fills the mesh builder, and FinishRig joins the two into the finished model.
struct Rig {
    Model model;
    MeshBuilder body;
    int root = 0;
    // Node index of each joint, indexed by the Joint enum; the node indices differ from the enum
    // because the root comes first.
    int jointNodes[std::size(kJoints)]{};
};

// Adds the root and the joints, and sets the material before any box is built. The palette path
// has to match one that CharacterTextures writes.
Rig StartRig(const std::string& file, const std::string& rootName, const std::string& palette) {
    Rig r{Model{}, MeshBuilder("Body", true), 0, {}};
    r.model.name = file;
    r.root = r.model.AddNode(rootName, -1);
    for (int j = 0; j < kJointCount; ++j) {
        const JointSpec& s = kJoints[j];
        const int parent = s.parent < 0 ? r.root : r.jointNodes[s.parent];
        const glm::vec3 from = s.parent < 0 ? glm::vec3(0) : kJoints[s.parent].rest;
        // Nodes store offsets from their parent. LowerArm_L at height 1.18 under UpperArm_L at
        // 1.46 gets -0.28; the Hips keep their full 0.95, as the root counts as the origin.
        r.jointNodes[j] = r.model.AddNode(s.name, parent, s.rest - from);
    }
    MaterialData skin;
    skin.name = rootName;
    skin.texture = r.model.AddTexture(palette, true);
    skin.roughness = 0.85f;
    // One material serves the whole body; the parts differ by their palette swatch.
    r.body.Material(r.model.AddMaterial(skin));
    return r;
}

// The body mesh on its node, the skin, the clips, and a held weapon.
Model FinishRig(Rig& r, int weaponMesh, int hand, glm::quat grip, bool archer) {
    // The mesh node hangs from the root and not from a joint, since the skin is what moves its
    // vertices.
    const int body = r.model.AddNode("Body", r.root);
    // Build() comes after the body function has added its parts; boxes added to the builder later
    // would not be in the model.
    r.model.nodes[static_cast<std::size_t>(body)].mesh = r.model.AddMesh(r.body.Build());
    // Refers to the skin pushed just below, which has to be the model's first.
    r.model.nodes[static_cast<std::size_t>(body)].skin = 0;
    SkinData skin;
    skin.name = r.model.nodes[static_cast<std::size_t>(r.root)].name;
    // In Joint order, so that the numbers given to MeshBuilder::Joint() are valid indices into
    // this list.
    skin.joints.assign(std::begin(r.jointNodes), std::end(r.jointNodes));
    r.model.skins.push_back(skin);
    // Held in the fist, 5 cm below the wrist.
    const int weapon = r.model.AddNode(r.model.meshes[static_cast<std::size_t>(weaponMesh)].name, r.jointNodes[hand],
                                       {0, -0.05f, 0}, grip);
    r.model.nodes[static_cast<std::size_t>(weapon)].mesh = weaponMesh;
    // Where an equipped weapon is held: the same grip, found by its tag.
    const int holder = r.model.AddNode("Weapon Grip", r.jointNodes[hand], {0, -0.05f, 0}, grip);
    // This node has no mesh of its own; it only marks the place and the turn of the grip.
    r.model.nodes[static_cast<std::size_t>(holder)].tag = "EquipSlot Weapon";
    // Must follow the joint nodes, which MakeClip looks up by name, and come before the floor
    // correction, which edits the clips in place.
    r.model.clips = Clips(r.model, archer);
    for (ClipData& clip : r.model.clips) {
        // With the five keys of die the loop below handles keys 3 and 4, at 1.05 and 1.4 seconds.
        // The earlier keys keep their written heights.
        if (clip.name != "die") continue;
        // The last two keys lie on the floor.
        for (std::size_t k = clip.times.size() - 2; k < clip.times.size(); ++k) {
            RestOnFloor(r.model, r.model.meshes[static_cast<std::size_t>(r.model.nodes[static_cast<std::size_t>(body)].mesh)],
                        skin.joints, clip, k);
        }
    }
    // Without the move the model would be copied, as r is a reference. The rig must not be used
    // afterwards.
    return std::move(r.model);
}

void HumanBody(Rig& r, HeroClass c) {
    MeshBuilder& b = r.body;
    b.Joint(Hips);
    Part(b, Legs, 0, 0.17f, 0.86f, 1.07f, -0.1f, 0.1f);
    // Half a centimetre larger than the hips on each side, so its faces do not coincide with
    // theirs and flicker.
    Part(b, Belt, 0, 0.175f, 1.0f, 1.06f, -0.105f, 0.105f);
    Part(b, HatTrim, 0, 0.03f, 1.005f, 1.055f, 0.105f, 0.115f);
    // The robe's lower part belongs to the hips, so it stays stiff while the legs swing.
    if (c == HeroClass::Mage) {
        b.Swatch(Torso);
        b.Tapered({-0.24f, 0.5f, -0.16f}, {0.24f, 1.0f, 0.16f}, {0.75f, 0.68f});
    }
    if (c == HeroClass::Warrior) {
        // The tabard hangs from the belt, front and back.
        Part(b, Trim, 0, 0.12f, 0.7f, 1.0f, 0.1f, 0.115f);
        Part(b, Trim, 0, 0.12f, 0.7f, 1.0f, -0.115f, -0.1f);
    }
    b.Joint(Spine);
    Part(b, Torso, 0, 0.16f, 1.06f, 1.25f, -0.095f, 0.095f);
    b.Joint(ChestJ);
    b.Swatch(Torso);
    b.Tapered({-0.17f, 1.24f, -0.1f}, {0.17f, 1.5f, 0.1f}, {1.2f, 1.1f});
    if (c == HeroClass::Warrior) Part(b, Trim, 0, 0.1f, 1.25f, 1.44f, 0.1f, 0.125f);
    if (c == HeroClass::Mage) Part(b, Trim, 0, 0.03f, 1.25f, 1.48f, 0.1f, 0.118f);
    // The cloak follows the chest alone, though it reaches down to 0.95, the height of the hips.
    if (c == HeroClass::Ranger) {
        Part(b, Cloak, 0, 0.19f, 0.95f, 1.5f, -0.145f, -0.11f);
        b.Swatch(Belt);
        // Moves and tilts the shapes that follow, so the quiver and its arrows can be written
        // around their own origin.
        b.Place(glm::translate(glm::mat4(1), {0.06f, 1.3f, -0.19f}) *
                glm::rotate(glm::mat4(1), glm::radians(-25.0f), glm::vec3(0, 0, 1)));
        b.Lathe({{0.045f, -0.2f}, {0.05f, 0.2f}}, 6);
        b.Swatch(Bone);
        // Starts at 0.2, the rim of the quiver, and stands 10 cm out of it.
        for (float dx : {-0.02f, 0.015f}) b.Box({dx - 0.012f, 0.2f, -0.02f}, {dx + 0.012f, 0.3f, 0.02f});
        // Ends the placement; without it the neck, head and limbs would be shifted and tilted too.
        b.Unplace();
    }
    b.Joint(Neck);
    Part(b, Skin, 0, 0.05f, 1.48f, 1.6f, -0.05f, 0.05f);
    b.Joint(Head);
    Part(b, Skin, 0, 0.11f, 1.58f, 1.82f, -0.11f, 0.12f);
    // The eyes begin at z = 0.12, the front of the face, and stand 8 mm out of it.
    for (float x : {-0.0525f, 0.0525f}) Part(b, Eyes, x, 0.0175f, 1.69f, 1.72f, 0.12f, 0.128f);
    Part(b, Skin, 0, 0.015f, 1.655f, 1.7f, 0.12f, 0.145f);
    switch (c) {
        case HeroClass::Warrior:
            Part(b, Hair, 0, 0.115f, 1.62f, 1.76f, -0.125f, -0.1f);
            Part(b, Hat, 0, 0.125f, 1.74f, 1.86f, -0.13f, 0.13f);
            Part(b, HatTrim, 0, 0.13f, 1.74f, 1.77f, -0.135f, 0.135f);
            Part(b, Hat, 0, 0.012f, 1.64f, 1.76f, 0.13f, 0.145f);
            Part(b, Trim, 0, 0.015f, 1.86f, 1.92f, -0.1f, 0.1f);
            break;
        case HeroClass::Mage:
            Part(b, Hair, 0, 0.115f, 1.62f, 1.8f, -0.125f, -0.1f);
            b.Swatch(Hair);
            b.Tapered({-0.08f, 1.52f, 0.09f}, {0.08f, 1.66f, 0.14f}, {1.3f, 1});
            b.Swatch(Hat);
            b.Lathe({{0.2f, 1.78f}, {0.2f, 1.8f}}, 8);
            // Lathe points are radius and height, turned about the vertical axis through the
            // middle of the head. The last radius of 0 closes the cone to a tip.
            b.Lathe({{0.13f, 1.8f}, {0.07f, 1.95f}, {0, 2.1f}}, 8);
            b.Swatch(HatTrim);
            // The band lies just outside the cone: at height 1.84 the cone has narrowed to 0.114,
            // while the band is still 0.128.
            b.Lathe({{0.135f, 1.8f}, {0.128f, 1.84f}}, 8);
            break;
        case HeroClass::Ranger:
            // The hood stops at z = 0.05, which leaves the face open; the next box carries it
            // forward above 1.8, over the eyes.
            Part(b, Hat, 0, 0.125f, 1.62f, 1.86f, -0.135f, 0.05f);
            Part(b, Hat, 0, 0.125f, 1.8f, 1.86f, 0.05f, 0.135f);
            Part(b, HatTrim, 0, 0.13f, 1.6f, 1.64f, -0.14f, 0.06f);
            break;
    }
    // Both sides come from one set of numbers. The model faces +Z, so its left side is at +X and
    // takes side 1.
    for (int side : {1, -1}) {
        const float x = kArmX * static_cast<float>(side);
        b.Joint(side > 0 ? UpperArmL : UpperArmR);
        Part(b, Sleeves, x, 0.055f, 1.18f, 1.48f, -0.055f, 0.055f);
        // The shoulder plate sits 1 cm further out than the arm and belongs to the upper arm, so
        // it lifts with it.
        if (c == HeroClass::Warrior) Part(b, Metal, x + 0.01f * static_cast<float>(side), 0.075f, 1.4f, 1.52f, -0.08f, 0.08f);
        b.Joint(side > 0 ? LowerArmL : LowerArmR);
        Part(b, Sleeves, x, 0.048f, 0.94f, 1.19f, -0.048f, 0.048f);
        Part(b, Trim, x, 0.052f, 0.94f, 0.99f, -0.052f, 0.052f);
        b.Joint(side > 0 ? HandL : HandR);
        Part(b, Hands, x, 0.04f, 0.83f, 0.94f, -0.045f, 0.045f);
        const float lx = kLegX * static_cast<float>(side);
        b.Joint(side > 0 ? UpperLegL : UpperLegR);
        Part(b, Legs, lx, 0.075f, 0.5f, 0.93f, -0.08f, 0.08f);
        b.Joint(side > 0 ? LowerLegL : LowerLegR);
        Part(b, Legs, lx, 0.065f, 0.09f, 0.51f, -0.07f, 0.07f);
        // The boot's shaft follows the shin and its sole the foot, so the ankle can bend.
        Part(b, Boots, lx, 0.07f, 0.09f, 0.32f, -0.075f, 0.075f);
        b.Joint(side > 0 ? FootL : FootR);
        // The sole is at height 0, the floor in the bind pose, and the toes reach further forward
        // than the heel does back.
        Part(b, Boots, lx, 0.065f, 0, 0.1f, -0.08f, 0.17f);
    }
}

// Uses the same joints and heights as HumanBody, so the shared clips fit; thin parts and gaps make
// the difference. The order of the Joint() calls matters here too.
void SkeletonBody(Rig& r) {
    MeshBuilder& b = r.body;
    b.Joint(Hips);
    b.Swatch(Bone);
    b.Tapered({-0.15f, 0.88f, -0.07f}, {0.15f, 1.0f, 0.07f}, {1.1f, 1});
    Part(b, Metal, 0, 0.16f, 0.93f, 0.97f, -0.08f, 0.08f);  // a rusted belt
    b.Joint(Spine);
    Part(b, Bone, 0, 0.015f, 1.0f, 1.25f, -0.03f, 0);
    for (int i = 0; i < 3; ++i) {
        // Vertebrae start at 1.0, 1.08 and 1.16 and are 6 cm high, leaving gaps of 2 cm.
        const float y = 1.0f + 0.08f * static_cast<float>(i);
        Part(b, Bone, 0, 0.03f, y, y + 0.06f, -0.05f, 0.01f);
    }
    b.Joint(ChestJ);
    Part(b, Bone, 0, 0.025f, 1.24f, 1.5f, -0.08f, -0.03f);
    Part(b, Bone, 0, 0.02f, 1.28f, 1.45f, 0.06f, 0.1f);
    for (int i = 0; i < 4; ++i) {
        // The half width w grows upwards, from 0.136 for the lowest rib to 0.16 for the top one.
        const float y = 1.27f + 0.055f * static_cast<float>(i), w = 0.16f - 0.008f * static_cast<float>(3 - i);
        for (float s : {-1.0f, 1.0f}) {
            Part(b, Bone, s * (w - 0.015f), 0.015f, y, y + 0.03f, -0.08f, 0.08f);
            // The front of a rib runs from 0.03 to w, which leaves the middle free for the
            // breastbone. For w = 0.16 the centre is 0.095 and the half width 0.065.
            Part(b, Bone, s * (w + 0.03f) / 2, (w - 0.03f) / 2, y, y + 0.03f, 0.06f, 0.09f);
        }
        Part(b, Bone, 0, w, y, y + 0.03f, -0.09f, -0.06f);
    }
    // Reaches 0.23 to each side, into the shoulder knobs that begin at 0.21, so the arms look
    // attached.
    Part(b, Bone, 0, 0.23f, 1.46f, 1.5f, -0.03f, 0.03f);
    b.Joint(Neck);
    Part(b, Bone, 0, 0.025f, 1.48f, 1.6f, -0.045f, 0.005f);
    b.Joint(Head);
    Part(b, Bone, 0, 0.1f, 1.63f, 1.83f, -0.11f, 0.1f);
    b.Swatch(Bone);
    b.Tapered({-0.085f, 1.58f, -0.02f}, {0.085f, 1.65f, 0.095f}, {1.15f, 1});
    Part(b, Bone, 0, 0.07f, 1.55f, 1.59f, -0.01f, 0.09f);
    // The eye sockets are thin dark slabs in front of the skull, not holes in it.
    for (float x : {-0.0475f, 0.0475f}) Part(b, Dark, x, 0.0225f, 1.68f, 1.73f, 0.1f, 0.104f);
    Part(b, Dark, 0, 0.012f, 1.64f, 1.67f, 0.095f, 0.099f);
    Part(b, Dark, 0, 0.05f, 1.589f, 1.598f, 0.09f, 0.093f);
    for (int side : {1, -1}) {
        const float s = static_cast<float>(side), x = kArmX * s;
        b.Joint(side > 0 ? UpperArmL : UpperArmR);
        Part(b, Bone, x, 0.025f, 1.2f, 1.46f, -0.025f, 0.025f);
        Part(b, Bone, x, 0.04f, 1.42f, 1.5f, -0.04f, 0.04f);
        b.Joint(side > 0 ? LowerArmL : LowerArmR);
        // Two forearm bones 2.5 cm wide, with a gap of 1 cm between them.
        Part(b, Bone, x - 0.0175f, 0.0125f, 0.95f, 1.18f, -0.02f, 0.01f);
        Part(b, Bone, x + 0.0175f, 0.0125f, 0.95f, 1.18f, -0.01f, 0.02f);
        Part(b, Bone, x, 0.032f, 1.15f, 1.2f, -0.032f, 0.032f);
        b.Joint(side > 0 ? HandL : HandR);
        Part(b, Bone, x, 0.035f, 0.86f, 0.95f, -0.04f, 0.04f);
        Part(b, Bone, x, 0.03f, 0.82f, 0.86f, -0.03f, 0.035f);
        const float lx = kLegX * s;
        b.Joint(side > 0 ? UpperLegL : UpperLegR);
        Part(b, Bone, lx, 0.03f, 0.52f, 0.9f, -0.03f, 0.03f);
        Part(b, Bone, lx, 0.045f, 0.86f, 0.93f, -0.045f, 0.045f);
        // The knee belongs to the thigh and covers the top of the shin, which ends at 0.47.
        Part(b, Bone, lx, 0.045f, 0.46f, 0.54f, -0.045f, 0.05f);
        b.Joint(side > 0 ? LowerLegL : LowerLegR);
        Part(b, Bone, lx, 0.03f, 0.1f, 0.47f, -0.03f, 0.03f);
        b.Joint(side > 0 ? FootL : FootR);
        Part(b, Bone, lx, 0.04f, 0.06f, 0.12f, -0.04f, 0.04f);
        Part(b, Bone, lx, 0.045f, 0, 0.06f, -0.06f, 0.15f);
    }
}

// Swatches: skin, hair, eyes, torso, trim, sleeves, hands, belt, legs,
// boots, headgear, its trim, cloak, metal, bone, dark.
const Palette kWarrior = {{{0.86f, 0.66f, 0.52f}, {0.35f, 0.22f, 0.12f}, {0.08f, 0.08f, 0.1f}, {0.6f, 0.62f, 0.66f},
                           {0.65f, 0.12f, 0.1f}, {0.52f, 0.54f, 0.58f}, {0.35f, 0.22f, 0.12f}, {0.3f, 0.18f, 0.08f},
                           {0.38f, 0.3f, 0.24f}, {0.22f, 0.14f, 0.08f}, {0.7f, 0.72f, 0.76f}, {0.75f, 0.6f, 0.25f},
                           {0.5f, 0.08f, 0.07f}, {0.75f, 0.77f, 0.8f}, {0.88f, 0.85f, 0.75f}, {0.06f, 0.05f, 0.05f}}};
// Colours are found by position, so the order must follow Slot. The hands repeat the skin colour,
// which makes them bare, and the sleeves repeat the torso.
const Palette kMage = {{{0.86f, 0.66f, 0.52f}, {0.88f, 0.88f, 0.9f}, {0.08f, 0.08f, 0.1f}, {0.22f, 0.24f, 0.6f},
                        {0.85f, 0.7f, 0.25f}, {0.22f, 0.24f, 0.6f}, {0.86f, 0.66f, 0.52f}, {0.55f, 0.4f, 0.15f},
                        {0.18f, 0.2f, 0.5f}, {0.25f, 0.18f, 0.12f}, {0.2f, 0.22f, 0.55f}, {0.85f, 0.7f, 0.25f},
                        {0.3f, 0.15f, 0.45f}, {0.75f, 0.77f, 0.8f}, {0.88f, 0.85f, 0.75f}, {0.06f, 0.05f, 0.05f}}};
const Palette kRanger = {{{0.8f, 0.6f, 0.46f}, {0.55f, 0.3f, 0.12f}, {0.08f, 0.08f, 0.1f}, {0.2f, 0.42f, 0.2f},
                          {0.45f, 0.3f, 0.15f}, {0.3f, 0.22f, 0.13f}, {0.3f, 0.2f, 0.1f}, {0.25f, 0.16f, 0.08f},
                          {0.35f, 0.28f, 0.18f}, {0.2f, 0.14f, 0.08f}, {0.16f, 0.35f, 0.17f}, {0.12f, 0.28f, 0.13f},
                          {0.15f, 0.32f, 0.15f}, {0.75f, 0.77f, 0.8f}, {0.85f, 0.82f, 0.7f}, {0.06f, 0.05f, 0.05f}}};
// Metal is a rusty brown here instead of the grey of the heroes; SkeletonBody uses it for the
// belt.
const Palette kSkeleton = {{{0.86f, 0.83f, 0.72f}, {0.3f, 0.3f, 0.3f}, {0.9f, 0.3f, 0.1f}, {0.4f, 0.3f, 0.22f},
                            {0.4f, 0.3f, 0.22f}, {0.4f, 0.3f, 0.22f}, {0.86f, 0.83f, 0.72f}, {0.3f, 0.2f, 0.12f},
                            {0.4f, 0.3f, 0.22f}, {0.3f, 0.2f, 0.12f}, {0.4f, 0.3f, 0.22f}, {0.4f, 0.3f, 0.22f},
                            {0.3f, 0.2f, 0.12f}, {0.45f, 0.3f, 0.2f}, {0.86f, 0.83f, 0.72f}, {0.05f, 0.04f, 0.04f}}};

}  // namespace

// The tables are indexed by the value of HeroClass, so their order must follow that enum, and a
// new class needs an entry in each table and a case in the switch.
Model Humanoid(HeroClass c) {
    static const char* const kFiles[] = {"humanoid_warrior", "humanoid_mage", "humanoid_ranger"};
    static const char* const kRoots[] = {"Warrior", "Mage", "Ranger"};
    static const char* const kPalettes[] = {"textures/warrior.png", "textures/mage.png", "textures/ranger.png"};
    const int i = static_cast<int>(c);
    Rig r = StartRig(kFiles[i], kRoots[i], kPalettes[i]);
    HumanBody(r, c);
    switch (c) {
        // The grip of 90 degrees about X turns the weapon's +Y axis to +Z, the way the model
        // faces; staff and bow are held unturned.
        case HeroClass::Warrior: return FinishRig(r, SwordMesh(r.model), HandR, Euler(90, 0, 0), false);
        case HeroClass::Mage: return FinishRig(r, StaffMesh(r.model), HandR, Euler(0, 0, 0), false);
        // The bow goes in the left hand because the archer's attack stretches out the left arm and
        // draws with the right.
        case HeroClass::Ranger: return FinishRig(r, BowMesh(r.model), HandL, Euler(0, 0, 0), true);
    }
    // Reached only with a value outside the three classes; the result is an empty model.
    return {};
}

// Takes the melee attack, like the warrior and the mage.
Model SkeletonEnemy() {
    Rig r = StartRig("enemy_skeleton", "Skeleton", "textures/skeleton.png");
    SkeletonBody(r);
    return FinishRig(r, SwordMesh(r.model), HandR, Euler(90, 0, 0), false);
}

// The paths repeat those given to StartRig; a name changed in one place alone would leave a model
// without its texture.
std::vector<GeneratedFile> CharacterTextures() {
    return {PaletteTexture("textures/warrior.png", kWarrior), PaletteTexture("textures/mage.png", kMage),
            PaletteTexture("textures/ranger.png", kRanger), PaletteTexture("textures/skeleton.png", kSkeleton)};
}

}  // namespace modelgen
