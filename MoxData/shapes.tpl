# Prefab shapes of the map editor's create-sector mode. Each block: SEC <name>, the
# sector line, the vertices and the surfaces in the project file's format (unit size,
# normals pointing into the sector). The built-in Cube is not listed here.

SEC Wedge
dflt.cmp - 0 0 5 0 0 0 0 0
VXS 6
0 0 0
1 0 0
1 1 0
0 1 0
0 0 1
1 0 1
SURFS 5
dflt.mat 4 4 4 3 1 0 4 -1 -1 7
 0 0 0 0 1 0 0 0 2 0 0 0 3 0 0 0
dflt.mat 4 4 4 3 1 0 4 -1 -1 7
 0 0 0 0 4 0 0 0 5 0 0 0 1 0 0 0
dflt.mat 4 4 4 3 1 0 4 -1 -1 7
 4 0 0 0 3 0 0 0 2 0 0 0 5 0 0 0
dflt.mat 4 4 4 3 1 0 3 -1 -1 7
 0 0 0 0 3 0 0 0 4 0 0 0
dflt.mat 4 4 4 3 1 0 3 -1 -1 7
 1 0 0 0 5 0 0 0 2 0 0 0

SEC Pyramid
dflt.cmp - 0 0 5 0 0 0 0 0
VXS 5
0 0 0
1 0 0
1 1 0
0 1 0
0.5 0.5 1
SURFS 5
dflt.mat 4 4 4 3 1 0 4 -1 -1 7
 0 0 0 0 1 0 0 0 2 0 0 0 3 0 0 0
dflt.mat 4 4 4 3 1 0 3 -1 -1 7
 0 0 0 0 4 0 0 0 1 0 0 0
dflt.mat 4 4 4 3 1 0 3 -1 -1 7
 3 0 0 0 2 0 0 0 4 0 0 0
dflt.mat 4 4 4 3 1 0 3 -1 -1 7
 0 0 0 0 3 0 0 0 4 0 0 0
dflt.mat 4 4 4 3 1 0 3 -1 -1 7
 1 0 0 0 4 0 0 0 2 0 0 0
