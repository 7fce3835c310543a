-- Where a program is, cancelled programs included: the feeder worker's
-- start-up repair of an interrupted move must tell a cancelled program (its
-- files never go back to a line) from a program the database does not know.
-- view_nestedslabs leaves cancelled programs out, as the screens need.

CREATE VIEW view_nestedslabs_place AS
    SELECT reference,
           location,
           CAST(line_id AS CHAR) AS line_id,
           CAST(cancelled_at IS NOT NULL AS UNSIGNED) AS cancelled
      FROM cutting_programs;
