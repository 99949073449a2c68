#!/usr/bin/env python3
"""Prints which modules of stage/ and Classes/ include which, from their #include lines,
and every cycle among them with the includes that close it. A module is a folder right
below stage/ or Classes/. Exits with 1 when there is a cycle.

With --check DOC it also exits with 1 on any arrow that DOC's layer lines do not allow. A layer
line is indented by four spaces and reads `A, B <- C <- D`: each group may include the modules of
every group before it on the line, and a group may name `Classes/*` for every module of the app.

    tools/include-graph.py [--check DOC] [project root]
"""
import collections
import os
import re
import sys

TOPS = ("stage", "Classes")
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def module_of(path):
    parts = path.split("/")
    if parts[0] in TOPS and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return None


def read_graph(root):
    edges = collections.defaultdict(lambda: collections.defaultdict(list))
    for top in TOPS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                source = module_of(path)
                with open(os.path.join(root, path), errors="replace") as text:
                    for line in text:
                        found = INCLUDE.match(line)
                        target = module_of(found.group(1)) if found else None
                        if target and source and target != source:
                            edges[source][target].append(path + " -> " + found.group(1))
    return edges


def cycles_of(edges):
    """Strongly connected components of more than one module (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in edges.get(node, {}):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    nodes = set(edges) | {target for source in edges for target in edges[source]}
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return found


def allowed_arrows(doc):
    """(source, target) pairs the layer lines allow; a source may be a folder pattern."""
    allowed = set()
    with open(doc) as text:
        for line in text:
            if not line.startswith("    ") or " <- " not in line:
                continue
            layers = [[name.strip() for name in group.split(",")] for group in line.split(" <- ")]
            for i, group in enumerate(layers):
                for source in group:
                    for below in layers[:i]:
                        allowed.update((source, target) for target in below)
    return allowed


def is_allowed(source, target, allowed):
    top = source.split("/")[0] + "/*"
    return (source, target) in allowed or (top, target) in allowed


def unlisted_arrows(edges, doc):
    allowed = allowed_arrows(doc)
    return [(source, target) for source in sorted(edges) for target in sorted(edges[source])
            if not is_allowed(source, target, allowed)]


def main():
    args = sys.argv[1:]
    doc = None
    if args[:1] == ["--check"] and len(args) > 1:
        doc, args = args[1], args[2:]
    root = args[0] if args else "."
    edges = read_graph(root)
    for source in sorted(edges):
        print(source, "->", ", ".join(sorted(edges[source])))
    cycles = cycles_of(edges)
    for component in cycles:
        print("cycle:", " <-> ".join(component))
        for source in component:
            for target in component:
                for include in edges[source].get(target, [])[:3]:
                    print("   ", include)
    if not cycles:
        print("no cycle")
    unlisted = unlisted_arrows(edges, doc) if doc else []
    for source, target in unlisted:
        print("not in %s: %s -> %s, first by %s" % (doc, source, target, edges[source][target][0]))
    return 1 if cycles or unlisted else 0


if __name__ == "__main__":
    sys.exit(main())
