/*
 * Checks how a message climbs a chain of handlers, and that attaching and detaching nodes travel
 * as messages too. A Node writes what reaches it into one shared journal and hands a message it
 * does not handle to the base class, which turns an add or remove message addressed to that node
 * into a call of OnAddChild or OnRemoveChild. The tests build small trees with SetParent and
 * compare the journal, so they check the order of calls as well as the calls.
 */
#include "framework/core/MessageHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all nodes and emptied only by clear(): building a tree and destroying one both write
// here, so a test that compares the whole journal has to clear it first.
std::vector<std::string> journal;

// A node that writes down what reaches it; it handles the message `handles`.
class Node : public MessageHandler {
 public:
  explicit Node(std::string n, unsigned handles = ~0u) : name(std::move(n)), handled(handles) {}
  // Detaching here, while the object is still a Node, lets the parent's journal line carry its
  // name. Left to the base destructor, the dynamic_cast in NameOf would fail and the line would
  // say "plain".
  ~Node() override { SetParent(nullptr); }
  bool OnMessage(unsigned id, void* a, void* b, void* c, void* d) override {
    journal.push_back(name + ".OnMessage(" + std::to_string(id) + ")");
    if (id == handled) return true;
    return MessageHandler::OnMessage(id, a, b, c, d);
  }
  void OnAddChild(MessageHandler* child) override { journal.push_back(name + ".OnAddChild(" + NameOf(child) + ")"); }
  void OnRemoveChild(MessageHandler* child) override {
    journal.push_back(name + ".OnRemoveChild(" + NameOf(child) + ")");
  }
  static std::string NameOf(MessageHandler* m) {
    auto* n = dynamic_cast<Node*>(m);
    return n ? n->name : "plain";
  }
  std::string name;
  unsigned handled;
};

TEST(MessageHandler, NodeMessagesAreZeroAndOneAndLaterNumbersFollow) {
  EXPECT_EQ(MessageHandler::MSGID_AddChild, 0u);
  EXPECT_EQ(MessageHandler::MSGID_RemoveChild, 1u);
  const unsigned a = MessageHandler::GetNextMSGID();
  const unsigned b = MessageHandler::GetNextMSGID();
  EXPECT_GE(a, 2u);
  EXPECT_EQ(b, a + 1);
}

TEST(MessageHandler, MessagesTravelUpUntilOneNodeHandlesThem) {
  const unsigned id = MessageHandler::GetNextMSGID();
  struct Case {
    const char* what;
    int handler;  // 0 child, 1 parent, 2 root, -1 nobody
    bool result;
    std::vector<std::string> seen;
  } cases[] = {
      {"nobody", -1, false, {"child.OnMessage", "parent.OnMessage", "root.OnMessage"}},
      {"the root", 2, true, {"child.OnMessage", "parent.OnMessage", "root.OnMessage"}},
      {"the parent stops it", 1, true, {"child.OnMessage", "parent.OnMessage"}},
      {"the child itself", 0, true, {"child.OnMessage"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared from the top down, so they are destroyed child first and each node leaves a parent
    // that still exists.
    Node root("root", c.handler == 2 ? id : ~0u);
    Node parent("parent", c.handler == 1 ? id : ~0u);
    Node child("child", c.handler == 0 ? id : ~0u);
    parent.SetParent(&root);
    child.SetParent(&parent);
    journal.clear();
    EXPECT_EQ(child.SendMessage(id, nullptr, nullptr, nullptr, nullptr), c.result);
    std::vector<std::string> expected;
    for (const std::string& s : c.seen) expected.push_back(s + "(" + std::to_string(id) + ")");
    EXPECT_EQ(journal, expected);
  }
}

TEST(MessageHandler, LoneNodeThatDoesNotHandleAnswersFalse) {
  Node lone("lone");
  EXPECT_FALSE(lone.HasParent());
  EXPECT_FALSE(lone.SendMessage(MessageHandler::GetNextMSGID(), &lone, nullptr, nullptr, nullptr));
}

TEST(MessageHandler, ReparentingTellsTheOldParentThenTheNewOne) {
  Node p("p"), q("q");
  journal.clear();
  Node node("node");
  node.SetParent(&p);
  EXPECT_EQ(node.GetParent(), &p);
  node.SetParent(&q);
  EXPECT_EQ(node.GetParent(), &q);
  // Each step passes the node itself before its parent. The remove message has to be sent while p
  // is still the parent, or it would not climb to p.
  EXPECT_EQ(journal, (std::vector<std::string>{"node.OnMessage(0)", "p.OnMessage(0)", "p.OnAddChild(node)",
                                               "node.OnMessage(1)", "p.OnMessage(1)", "p.OnRemoveChild(node)",
                                               "node.OnMessage(0)", "q.OnMessage(0)", "q.OnAddChild(node)"}));
}

TEST(MessageHandler, ChildMessagesAddressedToAnotherNodePassOnUp) {
  // The add-child message names its new parent; a node between that is not
  // named passes it on.
  Node root("root"), middle("middle");
  middle.SetParent(&root);
  Node child("child");
  child.SetParent(&middle);
  journal.clear();
  EXPECT_TRUE(child.SendMessage(MessageHandler::MSGID_AddChild, &root, &child, nullptr, nullptr));
  EXPECT_EQ(journal, (std::vector<std::string>{"child.OnMessage(0)", "middle.OnMessage(0)", "root.OnMessage(0)",
                                               "root.OnAddChild(child)"}));
  // Called directly, OnMessage does not climb. It answers false because the first argument names
  // root, and that false is what lets SendMessage go on to the next parent.
  EXPECT_FALSE(middle.OnMessage(MessageHandler::MSGID_AddChild, &root, &child, nullptr, nullptr));
}

TEST(MessageHandler, DestroyedChildLeavesItsParent) {
  Node parent("parent");
  {
    Node child("child");
    child.SetParent(&parent);
    journal.clear();
  }
  EXPECT_EQ(journal.back(), "parent.OnRemoveChild(child)");
  // The constructor attaches at once. A plain handler writes no lines of its own, so the last
  // entry comes from the parent's hook.
  auto* plain = new MessageHandler(&parent);
  EXPECT_EQ(journal.back(), "parent.OnAddChild(plain)");
  delete plain;
  EXPECT_EQ(journal.back(), "parent.OnRemoveChild(plain)");
}

}  // namespace
