/*
 * Builds a node tree from JSON text by asking the library for a loader per node, then turns the
 * document's timelines into sequences held by an AnimationManager. Control runs depth first: a
 * node is created, given its properties, entered under its id and offered to the root as a member
 * before its children are read. Timelines come after the tree because their tracks look nodes up
 * by id. The state of a read sits in members that loaders reach through the reader, so one reader
 * serves one read at a time.
 */
#include "Engine/scenefile/SceneFileReader.h"

#include <cjson/cJSON.h>

#include <algorithm>

#include "Engine/platform/FileUtils.h"
#include "Engine/scene/Node.h"
#include "Engine/scenefile/AnimationManager.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/scenefile/SceneFileNames.h"
#include "Engine/scenefile/SceneFileValues.h"

namespace engine {

using namespace scenefile;

namespace {

// Owns the parsed tree for one scope, so the early returns of a read free it too. Text that does
// not parse leaves root null, which cJSON_Delete accepts. Copying is deleted because two owners
// would free the same tree twice.
struct JsonDocument
{
    cJSON* root = nullptr;
    explicit JsonDocument(const std::string& text) : root(cJSON_ParseWithLength(text.data(), text.size())) {}
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;
    ~JsonDocument() { cJSON_Delete(root); }
};

// Gives null for a null or non-object input, so lookups can be nested without checks in between.
// The key's case matters.
const cJSON* member(const cJSON* object, const char* key)
{
    return cJSON_IsObject(object) ? cJSON_GetObjectItemCaseSensitive(object, key) : nullptr;
}

std::optional<TimelineProperty> propertyNamed(const std::string& name)
{
    static const std::pair<const char*, TimelineProperty> table[] = {
        {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
        {"visible", TimelineProperty::Visible},   {"color", TimelineProperty::Color},
        {"displayFrame", TimelineProperty::DisplayFrame},
    };
    for (const auto& [key, property] : table) {
        if (name == key) {
            return property;
        }
    }
    return std::nullopt;
}

// Fills the part of the keyframe that the property uses; on false the key is left as it was.
// Position and scale take two slots, rotation, opacity and visibility one, colour three, and a
// display frame uses the strings instead.
bool readKeyframeValue(const TimelineProperty property, const cJSON* value, TimelineKeyframe& key)
{
    switch (property) {
        case TimelineProperty::Position: {
            const auto p = readPoint(value);
            if (p) {
                key.values[0] = p->x;
                key.values[1] = p->y;
            }
            return p.has_value();
        }
        case TimelineProperty::Scale: {
            // A single number works too: 2 fills both slots with 2, while [2, 3] fills them with 2
            // and 3.
            const auto s = readScale(value);
            if (s) {
                key.values[0] = s->x;
                key.values[1] = s->y;
            }
            return s.has_value();
        }
        case TimelineProperty::Rotation:
        case TimelineProperty::Opacity: {
            const auto n = readNumber(value);
            if (n) {
                key.values[0] = *n;
            }
            return n.has_value();
        }
        case TimelineProperty::Visible: {
            const auto b = readBool(value);
            if (b) {
                key.values[0] = *b ? 1.0f : 0.0f;
            }
            return b.has_value();
        }
        case TimelineProperty::Color: {
            const auto c = readColor(value);
            if (c) {
                key.values[0] = c->r;
                key.values[1] = c->g;
                key.values[2] = c->b;
            }
            return c.has_value();
        }
        case TimelineProperty::DisplayFrame: {
            // The sheet may be left out; a missing frame name is what rejects the keyframe.
            const auto sheet = readString(member(value, "sheet"));
            const auto frame = readString(member(value, "frame"));
            if (frame) {
                key.sheet = sheet.value_or("");
                key.frame = *frame;
            }
            return frame.has_value();
        }
    }
    return false;
}

}  // namespace

// The library is retained here and released in the destructor, so the caller may drop its own
// reference. A null library is accepted, and reads then give null.
SceneFileReader::SceneFileReader(NodeLoaderLibrary* library) : m_library(library)
{
    if (m_library != nullptr) {
        m_library->retain();
    }
}

// The reader's hold on the timelines ends here; a caller that needs them longer must retain
// animationManager() itself.
SceneFileReader::~SceneFileReader()
{
    if (m_animationManager != nullptr) {
        m_animationManager->release();
    }
    if (m_library != nullptr) {
        m_library->release();
    }
}

Node* SceneFileReader::readNodeGraphFromFile(const std::string& name, RefCounted* owner)
{
    // Stored before anything can fail, because the problems logged from here on quote it.
    m_fileName = name;
    FileUtils& files = FileUtils::shared();
    const auto bytes = files.readWholeFile(files.fullPathFor(name));
    if (!bytes || bytes->empty()) {
        logProblem("cannot read scene file \"" + name + "\"");
        return nullptr;
    }
    return readNodeGraphFromText(std::string(bytes->begin(), bytes->end()), owner);
}

Node* SceneFileReader::readNodeGraphFromText(const std::string& text, RefCounted* owner)
{
    if (m_library == nullptr) {
        return nullptr;
    }
    // Must outlive the last use of the cJSON pointers taken from it, which is the autoPlay lookup
    // near the end.
    const JsonDocument document(text);
    if (!cJSON_IsObject(document.root) || !cJSON_IsObject(member(document.root, "root"))) {
        logProblem("scene file \"" + m_fileName + "\" is not a scene description");
        return nullptr;
    }
    // Reached after the document's shape is checked, so text that is no scene description leaves
    // the previous read's timelines in place. A read that fails later has already replaced them.
    if (m_animationManager != nullptr) {
        m_animationManager->release();
    }
    m_animationManager = new AnimationManager();
    m_owner = owner;
    m_root = nullptr;
    m_rootLoader = nullptr;
    m_nodesById.clear();

    Node* root = readNode(member(document.root, "root"), nullptr);
    // A broken timeline discards a tree that was built without error. The root is autoreleased, so
    // it needs no delete here.
    if (root != nullptr && !readSequences(document.root)) {
        root = nullptr;
    }
    if (root != nullptr) {
        // The root's timelines are registered by now, but autoplay has not started yet.
        if (auto* listener = dynamic_cast<NodeLoadedListener*>(root)) {
            listener->nodeLoaded(root, m_rootLoader);
        }
        const auto autoPlay = readString(member(document.root, "autoPlay"));
        if (autoPlay) {
            m_animationManager->setAutoPlaySequence(*autoPlay);
            m_animationManager->runAnimations(*autoPlay);
        }
    }
    // These pointers are borrowed and could dangle after the read, so they are cleared on success
    // and failure alike. The animation manager stays for the caller.
    m_owner = nullptr;
    m_root = nullptr;
    m_rootLoader = nullptr;
    m_nodesById.clear();
    return root;
}

Node* SceneFileReader::readNode(const cJSON* description, Node* parent)
{
    if (!cJSON_IsObject(description)) {
        logProblem("a node of \"" + m_fileName + "\" is not an object");
        return nullptr;
    }
    // A custom class wins: with "customClass" "Logo" and "class" "Layer" the loader looked up is
    // Logo's. If the library lacks it, the read fails and does not fall back to "class".
    auto className = readString(member(description, "customClass"));
    if (!className) {
        className = readString(member(description, "class"));
    }
    if (!className) {
        logProblem("a node of \"" + m_fileName + "\" names no class");
        return nullptr;
    }
    NodeLoader* loader = m_library->loaderFor(*className);
    if (loader == nullptr) {
        logProblem("no loader for class \"" + *className + "\" in \"" + m_fileName + "\"");
        return nullptr;
    }
    // Set for the createNode call alone, for loaders that need a value at construction.
    m_currentProperties = member(description, "properties");
    Node* node = loader->createNode(parent, *this);
    m_currentProperties = nullptr;
    if (node == nullptr) {
        logProblem("the loader of \"" + *className + "\" made no node");
        return nullptr;
    }
    // Set before the properties are applied, so that handlers named in the root's own properties
    // can be resolved on it. During the root's createNode m_root is still null and handlers
    // resolve to empty ones.
    if (parent == nullptr) {
        m_root = node;
        m_rootLoader = loader;
    }
    loader->applyProperties(node, member(description, "properties"), *this);
    if (const auto id = readString(member(description, "id"))) {
        // A repeated id overwrites the earlier entry, so tracks reach the node read last.
        m_nodesById[*id] = node;
    }
    if (parent != nullptr) {
        bindMember(member(description, "member"), node);
    }

    const cJSON* children = member(description, "children");
    if (cJSON_IsArray(children)) {
        for (const cJSON* c = children->child; c != nullptr; c = c->next) {
            // The child comes back with its whole subtree. One failed child ends this node's read
            // and, through the callers, the whole document's.
            Node* child = readNode(c, node);
            if (child == nullptr) {
                return nullptr;
            }
            // The z order stands in the child's description but goes to the parent's loader, which
            // decides where the child is put. A missing or non-integer value counts as 0.
            const int z = readInt(member(c, "zOrder")).value_or(0);
            loader->addChildFromFile(node, child, z);
        }
    }
    if (parent != nullptr) {
        // A nested node is told before its parent attaches it, since that happens after this call
        // returns, and before any timeline is read.
        if (auto* listener = dynamic_cast<NodeLoadedListener*>(node)) {
            listener->nodeLoaded(node, loader);
        }
    }
    return node;
}

// A spec without both strings, or with a target other than "root", is skipped silently and does
// not fail the read. Naming the parameter "member" would hide the lookup helper used here.
void SceneFileReader::bindMember(const cJSON* memberSpec, Node* node)
{
    if (memberSpec == nullptr) {
        return;
    }
    const auto target = readString(member(memberSpec, "target"));
    const auto name = readString(member(memberSpec, "name"));
    if (!target || !name || *target != "root") {
        return;
    }
    auto* const binder = dynamic_cast<MemberBinder*>(m_root);
    if (binder != nullptr && binder->bindMember(m_root, *name, node)) {
        node->editSceneFileNames().member = *name;
    }
}

// Gives an empty handler, false when tested as a bool, if the spec is incomplete, the target is
// not "root" or the root lacks the resolver role.
ControlHandler SceneFileReader::resolveControlHandler(const cJSON* handler)
{
    const auto target = readString(member(handler, "target"));
    const auto name = readString(member(handler, "name"));
    if (!target || !name || *target != "root") {
        return {};
    }
    if (auto* resolver = dynamic_cast<ControlHandlerResolver*>(m_root)) {
        return resolver->resolveControlHandler(m_root, *name);
    }
    return {};
}

// Follows the rules for control handlers, but through a separate role, so a root may resolve one
// kind and not the other.
MenuHandler SceneFileReader::resolveMenuHandler(const cJSON* handler)
{
    const auto target = readString(member(handler, "target"));
    const auto name = readString(member(handler, "name"));
    if (!target || !name || *target != "root") {
        return {};
    }
    if (auto* resolver = dynamic_cast<MenuHandlerResolver*>(m_root)) {
        return resolver->resolveMenuHandler(m_root, *name);
    }
    return {};
}

// A document without "sequences" is valid. A malformed entry stops the loop and fails the read,
// though the sequences before it are already in the manager.
bool SceneFileReader::readSequences(const cJSON* document)
{
    const cJSON* sequences = member(document, "sequences");
    if (sequences == nullptr) {
        return true;
    }
    if (!cJSON_IsArray(sequences)) {
        logProblem("\"sequences\" of \"" + m_fileName + "\" is not a list");
        return false;
    }
    for (const cJSON* s = sequences->child; s != nullptr; s = s->next) {
        TimelineSequence sequence;
        const auto name = readString(member(s, "name"));
        const auto duration = readNumber(member(s, "duration"));
        if (!name || !duration || *duration < 0.0f) {
            logProblem("a timeline of \"" + m_fileName + "\" has no name or duration");
            return false;
        }
        sequence.name = *name;
        sequence.durationSeconds = *duration;
        const cJSON* tracks = member(s, "tracks");
        for (const cJSON* t = cJSON_IsArray(tracks) ? tracks->child : nullptr; t != nullptr; t = t->next) {
            const auto nodeId = readString(member(t, "node"));
            const auto propertyName = readString(member(t, "property"));
            const auto property = propertyName ? propertyNamed(*propertyName) : std::nullopt;
            // end() stands for a missing node id as well as an unknown one, so the test below
            // covers both.
            const auto found = nodeId ? m_nodesById.find(*nodeId) : m_nodesById.end();
            if (!property || found == m_nodesById.end()) {
                logProblem("a track of timeline \"" + *name + "\" names no known node or property");
                return false;
            }
            TimelineTrack track;
            track.node.reset(found->second);
            track.property = *property;
            const cJSON* keys = member(t, "keyframes");
            for (const cJSON* k = cJSON_IsArray(keys) ? keys->child : nullptr; k != nullptr; k = k->next) {
                TimelineKeyframe key;
                const auto time = readNumber(member(k, "time"));
                if (!time || !readKeyframeValue(track.property, member(k, "value"), key)) {
                    logProblem("a keyframe of timeline \"" + *name + "\" is malformed");
                    return false;
                }
                key.timeSeconds = *time;
                track.keyframes.push_back(std::move(key));
            }
            // The file may list keyframes in any order. Equal times keep their file order: keys at
            // 1.0 (A), 0.5 and 1.0 (B) become 0.5, A, B.
            std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
                             [](const TimelineKeyframe& a, const TimelineKeyframe& b) {
                                 return a.timeSeconds < b.timeSeconds;
                             });
            sequence.tracks.push_back(std::move(track));
        }
        m_animationManager->addSequence(std::move(sequence));
    }
    return true;
}

}  // namespace engine
