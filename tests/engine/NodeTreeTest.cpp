/*
 * Checks the node tree: the order of children, tags, enter and exit hooks, conversion between node
 * and world space, and the reference counting beneath it. Nodes made with new start with one
 * reference owned by the test, and adding them to a parent takes another, so each test releases
 * its own. There is no scene here: a root becomes running when the test calls onEnter(), and is
 * taken out again with onExit() before its release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/base/RefCounted.h"
#include "Engine/scene/Node.h"

using namespace engine;

namespace {

// Records enter and exit hooks in one shared log.
class LoggingNode : public Node
{
public:
    // The log is borrowed and has to outlive the node, so the tests declare it before the nodes
    // that write to it.
    LoggingNode(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void onEnter() override
    {
        // The base class goes first, so the line is logged after its own work on entering.
        Node::onEnter();
        m_log->push_back("enter " + m_name);
    }
    void onExit() override
    {
        Node::onExit();
        m_log->push_back("exit " + m_name);
    }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

std::vector<int> tagsInOrder(const Node& parent)
{
    std::vector<int> tags;
    for (const Node* child : parent.children()) {
        tags.push_back(child->tag());
    }
    return tags;
}

}  // namespace

TEST(NodeTree, ChildOrderIsZThenArrivalAndReorderGoesBehindItsNewZ)
{
    Node* root = new Node();
    for (const auto& [z, tag] : std::vector<std::pair<int, int>>{{1, 10}, {0, 20}, {1, 30}, {-1, 40}, {0, 50}}) {
        Node* child = new Node();
        root->addChild(child, z, tag);
        child->release();
    }
    EXPECT_EQ(tagsInOrder(*root), (std::vector<int>{40, 20, 50, 10, 30}));

    // The z value stays 0, yet the child moves behind 50, the last one with that z: a reorder
    // counts as a new arrival.
    root->reorderChild(root->childByTag(20), 0);
    EXPECT_EQ(tagsInOrder(*root), (std::vector<int>{40, 50, 20, 10, 30}));
    root->reorderChild(root->childByTag(30), 1);
    root->reorderChild(root->childByTag(10), 1);
    // 30 was already last and stays there; then 10 goes behind it, which swaps the two.
    EXPECT_EQ(tagsInOrder(*root), (std::vector<int>{40, 50, 20, 30, 10}));
    root->release();
}

TEST(NodeTree, TagZeroIsARealTagAndNoTagIsNotZero)
{
    Node* root = new Node();
    Node* untagged = new Node();
    Node* zero = new Node();
    root->addChild(untagged);
    root->addChild(zero, 0, 0);
    EXPECT_NE(Node::kNoTag, 0);
    // The untagged child was added first, so a default tag of 0 would make this lookup find the
    // wrong node.
    EXPECT_EQ(root->childByTag(0), zero);
    EXPECT_EQ(untagged->tag(), Node::kNoTag);
    untagged->release();
    zero->release();
    root->release();
}

TEST(NodeTree, HookThatRemovesASiblingDuringEnterIsSafe)
{
    std::vector<std::string> log;
    Node* root = new Node();
    class Remover : public LoggingNode
    {
    public:
        using LoggingNode::LoggingNode;
        Node* victim = nullptr;
        void onEnter() override
        {
            LoggingNode::onEnter();
            // Runs while the parent is still walking through its children to enter them, so that
            // walk has to cope with a list that changes under it.
            parent()->removeChild(victim);
        }
    };
    auto* remover = new Remover(&log, "a");
    auto* victim = new LoggingNode(&log, "b");
    remover->victim = victim;
    root->addChild(remover);
    root->addChild(victim);
    remover->release();
    // From here the tree holds the only references, so the removal inside the hook also destroys
    // the victim.
    victim->release();

    root->onEnter();
    // The victim neither enters nor exits: it was gone before its turn came.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a"}));
    EXPECT_EQ(root->childCount(), 1u);
    root->onExit();
    root->release();
}

TEST(NodeTree, ChildAddedToRunningParentEntersAtOnce)
{
    std::vector<std::string> log;
    Node* root = new Node();
    root->onEnter();
    auto* child = new LoggingNode(&log, "c");
    root->addChild(child);
    EXPECT_TRUE(child->isRunning());
    root->removeChild(child);
    EXPECT_EQ(log, (std::vector<std::string>{"enter c", "exit c"}));
    // The test still holds its own reference, so the child can be asked after its removal.
    EXPECT_FALSE(child->isRunning());
    child->release();
    root->onExit();
    root->release();
}

TEST(NodeTree, WorldSpaceConversionFollowsParentTransforms)
{
    Node* root = new Node();
    Node* child = new Node();
    root->setPosition(100, 50);
    root->setScale(2.0f);
    child->setPosition(10, 5);
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    root->addChild(child);
    // The anchor sits at half of 20 by 10, which is (10, 5), and the position puts it at (10, 5)
    // in the parent. The child's origin therefore falls on the parent's origin, and that is (100,
    // 50) in the world whatever the scale.
    const Point world = child->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(world.x, 100 + 2 * (10 - 10));
    EXPECT_FLOAT_EQ(world.y, 50 + 2 * (5 - 5));
    const Point back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0.0f, 1e-4);
    EXPECT_NEAR(back.y, 0.0f, 1e-4);
    const Rect box = child->boundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 0.0f);
    // The box is in the parent's space, so the root's scale of 2 does not make it 40.
    EXPECT_FLOAT_EQ(box.size.width, 20.0f);
    child->release();
    root->release();
}

TEST(RefCounting, AutoreleasePoolDropsItsReferenceOnDrain)
{
    Node* node = new Node();
    WeakHandle<Node> weak(node);
    // The pool takes over the reference that came with new. The retain adds a second, and the
    // drain drops the pool's, leaving one.
    node->autorelease();
    node->retain();
    AutoreleasePool::shared().drain();
    ASSERT_TRUE(weak);
    EXPECT_EQ(node->referenceCount(), 1);
    node->release();
    EXPECT_FALSE(weak);
    EXPECT_EQ(weak.get(), nullptr);
}

TEST(RefCounting, CopiedWeakHandleSeesTheSameObjectAndItsDeath)
{
    Node* node = new Node();
    WeakHandle<Node> original(node);
    std::vector<WeakHandle<Node>> copies;
    // The copy must follow the node by itself: the handles in the vector and the assigned one each
    // have to turn null when the node dies.
    copies.push_back(original);
    WeakHandle<Node> assigned;
    assigned = copies.front();
    EXPECT_EQ(copies.front().get(), node);
    EXPECT_EQ(assigned.get(), node);
    node->release();
    EXPECT_EQ(copies.front().get(), nullptr);
    EXPECT_EQ(assigned.get(), nullptr);
}
