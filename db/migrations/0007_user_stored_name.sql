-- The identification also returns the user's name as the table stores it
-- (the comparison is case- and trailing-blank-insensitive, so "OFFICE" and
-- "office " find the user "office", and the server checks for a second
-- connection of the same user with the stored name) and the profile of the
-- user's database account (which screens the user has: a line terminal's
-- commands are served only to LINE).
DROP PROCEDURE IF EXISTS proc_get_user_by_name;

DELIMITER //
CREATE PROCEDURE proc_get_user_by_name(IN p_user VARCHAR(64))
    READS SQL DATA
BEGIN
    SELECT u.person_name,
           u.mysql_ip,
           COALESCE(a.mysql_user, '') AS mysql_user,
           COALESCE(a.pwd, '') AS pwd,
           u.user_name,
           COALESCE(a.profile, '') AS profile
      FROM users u
      LEFT JOIN mysql_accounts a ON a.mysql_user = u.mysql_user
     WHERE u.user_name = p_user AND u.accepted = 1;
END //
DELIMITER ;
