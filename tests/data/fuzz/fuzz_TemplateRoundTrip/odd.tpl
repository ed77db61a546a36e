# BBOX: nan inf -inf 1e39 -1e-9 x
box none
# BBOX: 340282346638528859811704183484516925440 -3.4e38 0.0000004 0.0000006 1e-30 -0
big none
# DESC:	tab	 
#DESC: not a comment
noparent
# DESC: ends with a CR
last none a= =b c=d=e ==