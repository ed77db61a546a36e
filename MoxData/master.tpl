# The editor's own starting templates. A project folder with its own master.tpl uses that one.
# DESC: Root of the starting templates
# BBOX: -0.050000 -0.050000 -0.050000 0.050000 0.050000 0.050000
_base             none              type=ghost
# DESC: A marker with no body
# BBOX: -0.050000 -0.050000 -0.050000 0.050000 0.050000 0.050000
ghost             _base
# DESC: Where the player starts
# BBOX: -0.060000 -0.060000 -0.120000 0.060000 0.060000 0.120000
walkplayer        _base             type=player collide=1 move=physics size=0.065000
