/*
 * Checks how the reader turns a scene description into a node tree: which object it asks for
 * members and control handlers, in what order it calls the loaded hooks, what makes a read give
 * null, and who keeps the result alive. Small node classes write to one shared log as the reader
 * calls them, and matching loaders are registered under the class names used in the JSON. Most
 * tests build a new reader on a full library, read one text and release the reader, while the
 * fixture clears the log before each test and drains the pool after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/scene/Layer.h"
#include "Engine/scenefile/NodeLoader.h"
#include "Engine/scenefile/NodeLoaderLibrary.h"
#include "Engine/scenefile/SceneFileNames.h"
#include "Engine/scenefile/SceneFileReader.h"

using namespace engine;

namespace {

// Shared by the root and the nested node so that their calls appear in one sequence; separate logs
// could not show the order between them.
std::vector<std::string> g_log;

// A file root that plays every role the reader offers.
class RootLayer : public Layer, public MemberBinder, public ControlHandlerResolver, public NodeLoadedListener
{
public:
    // The return value tells the reader whether the name was taken. Logging comes before the
    // decision, so a refused name would leave a trace as well.
    bool bindMember(RefCounted* target, const std::string& name, Node* node) override
    {
        g_log.push_back("bind " + name + (target == this ? " on root" : " elsewhere"));
        if (name == "m_pTitle") {
            title = node;
            return true;
        }
        return false;
    }
    ControlHandler resolveControlHandler(RefCounted* target, const std::string& name) override
    {
        g_log.push_back("resolve " + name);
        if (target == this && name == "_btOK") {
            // The callback does nothing, since the tests only ask whether a handler is set; what
            // counts is that it is not empty.
            return {this, [](RefCounted*, ControlEvent) {}};
        }
        return {};
    }
    void nodeLoaded(Node* node, NodeLoader*) override
    {
        // Records whether the file's root already hangs in a tree when its hook runs.
        g_log.push_back(std::string("root loaded, parent ") + (node->parent() == nullptr ? "none" : "set"));
    }
    Node* title = nullptr;  // borrowed
};

// Sits in the middle of the tree, with children of its own, to show that the loaded hook is not
// limited to the file's root.
class NestedNode : public Node, public NodeLoadedListener
{
public:
    void nodeLoaded(Node*, NodeLoader*) override { g_log.push_back("nested loaded"); }
};

// A node kind whose loader asks the reader for a control handler, as a
// button loader does.
class HandlerProbe : public Node
{
public:
    ControlHandler handler;
};

class RootLoader : public LayerLoader
{
public:
    Node* createNode(Node*, SceneFileReader&) override { return createAutoreleased<RootLayer>(); }
};

class NestedLoader : public NodeLoader
{
public:
    Node* createNode(Node*, SceneFileReader&) override { return createAutoreleased<NestedNode>(); }
};

class HandlerProbeLoader : public NodeLoader
{
protected:
    Node* createNode(Node*, SceneFileReader&) override { return createAutoreleased<HandlerProbe>(); }
    bool applyProperty(Node* node, const std::string& key, const cJSON* value, SceneFileReader& reader) override
    {
        // Takes only its own key and passes the others on to the base loader. Without that, common
        // properties such as "tag" would be lost and the tests could not find the probes by tag.
        if (key == "handler") {
            static_cast<HandlerProbe*>(node)->handler = reader.resolveControlHandler(value);
            return true;
        }
        return NodeLoader::applyProperty(node, key, value, reader);
    }
};

// Initialisation that fails stands for a node that cannot be created.
class FailingNode : public Node
{
public:
    bool init() override { return false; }
};

class FailingLoader : public NodeLoader
{
public:
    Node* createNode(Node*, SceneFileReader&) override { return createAutoreleased<FailingNode>(); }
};

template <typename T>
void add(NodeLoaderLibrary* library, const char* name)
{
    T* loader = new T();
    library->registerLoader(name, loader);
    // Drops the reference that came from new, which leaves the library holding the loader.
    loader->release();
}

// The names given here are those the JSON uses as "class" or "customClass". Callers pass the
// result straight to a reader and do not release it themselves.
NodeLoaderLibrary* fullLibrary()
{
    NodeLoaderLibrary* library = NodeLoaderLibrary::createWithDefaults();
    add<RootLoader>(library, "RootLayer");
    add<NestedLoader>(library, "NestedNode");
    add<HandlerProbeLoader>(library, "HandlerProbe");
    add<FailingLoader>(library, "FailingNode");
    return library;
}

// The children pair each accepted case with a refused one: a member for the root and one for the
// owner, a handler for the root and one for the owner. The tests reach the children by position, 0
// to 2, and the probes by tag, so reordering or retagging them changes what is checked.
const char* const kFile = R"({
  "root": {
    "class": "Layer", "customClass": "RootLayer",
    "properties": { "touchEnabled": true, "contentSize": [320, 480] },
    "children": [
      { "class": "Node", "member": { "target": "root", "name": "m_pTitle" },
        "properties": { "tag": 7, "position": [10, 20] } },
      { "class": "Node", "member": { "target": "owner", "name": "m_pOwned" } },
      { "class": "Node", "customClass": "NestedNode", "zOrder": 3,
        "children": [
          { "class": "HandlerProbe", "properties": { "tag": 9, "handler": { "target": "root", "name": "_btOK" } } },
          { "class": "HandlerProbe", "properties": { "tag": 10, "handler": { "target": "owner", "name": "_btNo" } } }
        ] }
    ]
  }
})";

class SceneFileReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override { AutoreleasePool::shared().drain(); }
};

}  // namespace

TEST_F(SceneFileReaderTest, BindsOnlyRootTargetsAndRunsNestedHooksBeforeTheRoot)
{
    SceneFileReader* reader = new SceneFileReader(fullLibrary());
    // A plain object that implements none of the resolver roles. It is passed as the owner, so
    // entries aimed at "owner" have a target but nothing that can answer them.
    RefCounted owner;
    Node* root = reader->readNodeGraphFromText(kFile, &owner);
    ASSERT_NE(root, nullptr);
    auto* layer = dynamic_cast<RootLayer*>(root);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());

    // "m_pOwned" and "_btNo" are missing from the log because they target the owner, and the root
    // is not asked in its place. The handler is resolved while the children are read, before the
    // nested node's hook, and the root's hook comes last.
    EXPECT_EQ(g_log, (std::vector<std::string>{"bind m_pTitle on root", "resolve _btOK", "nested loaded",
                                               "root loaded, parent none"}));
    ASSERT_NE(layer->title, nullptr);
    EXPECT_EQ(layer->title->tag(), 7);
    EXPECT_EQ(layer->title->position(), Point(10, 20));

    Node* nested = layer->childAt(2);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->zOrder(), 3);
    EXPECT_TRUE(static_cast<bool>(static_cast<HandlerProbe*>(nested->childByTag(9))->handler));
    EXPECT_FALSE(static_cast<bool>(static_cast<HandlerProbe*>(nested->childByTag(10))->handler));
    reader->release();
}

// Prints and input traces name a node by the member its file bound it to; a name no one took is no name.
TEST_F(SceneFileReaderTest, ANodeRemembersTheMemberNameOnlyWhenTheRootTookIt)
{
    SceneFileReader* reader = new SceneFileReader(fullLibrary());
    RefCounted owner;
    Node* root = reader->readNodeGraphFromText(kFile, &owner);
    ASSERT_NE(root, nullptr);
    const Node* const title = root->childAt(0);
    ASSERT_NE(title->sceneFileNames(), nullptr);
    EXPECT_EQ(title->sceneFileNames()->member, "m_pTitle");
    // The names object exists because of the member alone; its handler part stays empty.
    EXPECT_EQ(title->sceneFileNames()->handler, "");
    EXPECT_EQ(root->childAt(1)->sceneFileNames(), nullptr) << "the owner binds nothing";
    EXPECT_EQ(root->childAt(2)->sceneFileNames(), nullptr) << "no member given";
    EXPECT_EQ(root->sceneFileNames(), nullptr);
    reader->release();
}

TEST_F(SceneFileReaderTest, ReadGivesNoneForUnknownClassFailingLoaderAndBadText)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    // Several of these faults sit below a valid root, as with the child of class "CNowhere". The
    // expected result is still null for the whole read, not a tree with the bad part left out.
    const Case cases[] = {
        {"unregistered class",
         R"({"root": {"class": "Layer", "children": [{"class": "Node", "customClass": "CNowhere"}]}})"},
        {"failing init", R"({"root": {"class": "Layer", "children": [{"class": "FailingNode"}]}})"},
        {"no class", R"({"root": {"properties": {}}})"},
        {"not json", "{root: "},
        {"no root", R"({"sequences": []})"},
        {"track on unknown node",
         R"({"root": {"class": "Node"}, "sequences": [{"name": "a", "duration": 1,
             "tracks": [{"node": "x", "property": "position", "keyframes": []}]}]})"},
    };
    for (const Case& c : cases) {
        SceneFileReader* reader = new SceneFileReader(fullLibrary());
        EXPECT_EQ(reader->readNodeGraphFromText(c.text, nullptr), nullptr) << c.name;
        reader->release();
        // Draining inside the loop ends each case's autoreleased objects before the next case
        // starts.
        AutoreleasePool::shared().drain();
    }
}

TEST_F(SceneFileReaderTest, MissingFileGivesNone)
{
    SceneFileReader* reader = new SceneFileReader(fullLibrary());
    EXPECT_EQ(reader->readNodeGraphFromFile("ccb/NoSuchFile.ccbi", nullptr), nullptr);
    reader->release();
}

TEST_F(SceneFileReaderTest, ReadNodesLiveUntilThePoolDrainsUnlessKept)
{
    SceneFileReader* reader = new SceneFileReader(fullLibrary());
    Node* root = reader->readNodeGraphFromText(kFile, nullptr);
    ASSERT_NE(root, nullptr);
    // Watches the root without keeping it alive, so it shows the moment the root is destroyed.
    WeakHandle<Node> weak(root);
    // Created with new and therefore not in the pool: it survives the drain, and through addChild
    // so does the root.
    Node* parent = new Node();
    parent->addChild(root);
    AutoreleasePool::shared().drain();
    EXPECT_TRUE(weak);
    parent->release();
    // The parent held the last reference to the root. The reader still exists at this point, so
    // this also shows that a reader does not keep the tree it has read.
    EXPECT_FALSE(weak);
    reader->release();
}
