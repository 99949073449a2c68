#!/usr/bin/env python3
"""Prints which modules of stage/ and Classes/ include which, from their #include lines,
and every cycle among them with the includes that close it. A module is a folder right
below stage/ or Classes/. Exits with 1 when there is a cycle.

    tools/include-graph.py [project root]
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


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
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
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main())
